#pragma once

#include "tv/View.h"

namespace tv {

class TScrollBar;

// A view that shows part of a larger area, Delta being the top-left corner in view, driven by
// a horizontal and a vertical scroll bar it links to (it does not own them).
class TScroller : public TView {
public:
    TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    // Sets the size of the whole area: the bars' ranges become 0..limit-size, never below 0.
    void SetLimit(int x, int y);
    // Sets the bars' values (the bars clamp them); the view follows through cmScrollBarChanged.
    void ScrollTo(int x, int y);
    // Takes Delta from the bars and redraws when it changed.
    virtual void ScrollDraw();
    void HandleEvent(TEvent& event) override;
    void ChangeBounds(const TRect& bounds) override;
    // Shows the bars while active and selected, hides them otherwise.
    void SetState(std::uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;

    TPoint Delta;
    TPoint Limit;
    TScrollBar* HScrollBar;
    TScrollBar* VScrollBar;

protected:
    void ShowSBar(TScrollBar* bar);
};

} // namespace tv
