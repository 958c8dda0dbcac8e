#pragma once

#include "tv/View.h"

#include <string>

namespace tv {

class TScrollBar;

// A list of Range items shown in NumCols columns, item by item down each column, with one
// focused item. Scroll bars are optional and not owned (they are the owner's sub-views). Keys
// while focused: Up, Down, Left, Right (a column), PgUp, PgDn, Home, End (first and last item
// shown), Ctrl-PgUp, Ctrl-PgDn (first and last item); the mouse focuses the item clicked and a
// double click selects it (cmListItemSelected to the owner). Derived classes give the text of
// an item through GetText.
class TListViewer : public TView {
public:
    TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    void ChangeBounds(const TRect& bounds) override;
    const TPalette& GetPalette() const override;

    // The text of `item`, at most `maxLen` bytes of it.
    virtual std::string GetText(int item, int maxLen);
    virtual bool IsSelected(int item) const { return item == Focused; }
    virtual void SelectItem(int item);
    // Focuses `item` and scrolls so that it is shown.
    virtual void FocusItem(int item);
    // As FocusItem, clamped to 0..Range-1 (nothing when the list is empty).
    void FocusItemNum(int item);
    // Sets the number of items; the focus stays inside the range and the rows stay filled.
    void SetRange(int range);
    // The items visible at once.
    int Visible() const { return Size.y * NumCols; }

    TScrollBar* HScrollBar;
    TScrollBar* VScrollBar;
    int NumCols;
    int TopItem = 0;
    int Focused = 0;
    int Range = 0;

private:
    bool HandleKey(const TEvent& event);
    void HandleMouse(TEvent& event);
    int ItemAt(TPoint global) const;
    void UpdateScrollBar();
};

} // namespace tv
