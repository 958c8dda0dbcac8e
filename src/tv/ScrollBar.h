#pragma once

#include "tv/View.h"

namespace tv {

// A scroll bar: vertical when one column wide, horizontal otherwise. Arrows, page areas and a
// thumb; the mouse and (while visible) the keyboard change Value, and every change of Value
// broadcasts cmScrollBarChanged to the owner with the bar as infoPtr.
//
// Keys of a vertical bar: Up/Ctrl-E, Down/Ctrl-X, PgUp/Ctrl-R, PgDn/Ctrl-C, Ctrl-PgUp (Min),
// Ctrl-PgDn (Max). Of a horizontal bar: Left/Ctrl-S, Right/Ctrl-D, Ctrl-Left/Ctrl-A (page),
// Ctrl-Right/Ctrl-F (page), Home (Min), End (Max). Give a bar ofPreProcess to have it take
// these keys before the focused view.
class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    // Broadcasts cmScrollBarChanged; called after Value changed.
    virtual void ScrollDraw();
    // Where a click at `mouse` (local) hits: one of the sb* parts below.
    int GetPartCode(TPoint mouse) const;

    // Max is raised to Min when smaller; Value is clamped to [Min, Max].
    void SetParams(int value, int min, int max, int pgStep, int arStep);
    void SetRange(int min, int max);
    void SetValue(int value);
    void SetStep(int pgStep, int arStep);
    bool Vertical() const { return Size.x == 1; }

    int Value = 0;
    int Min = 0;
    int Max = 0;
    int PgStep = 1;
    int ArStep = 1;

    enum Part {
        sbLeftArrow,
        sbRightArrow,
        sbPageLeft,
        sbPageRight,
        sbUpArrow,
        sbDownArrow,
        sbPageUp,
        sbPageDown,
        sbIndicator,
        sbNone
    };

private:
    int Length() const { return (Vertical() ? Size.y : Size.x) - 2; } // cells between arrows
    int ThumbPos() const;
    void StepFor(int part);
    bool HandleKey(TEvent& event);
};

} // namespace tv
