#pragma once

#include "tv/Group.h"

#include <string>
#include <string_view>

namespace tv {

class TFrame;
class TScrollBar;

// Window flags (TWindow::Flags).
inline constexpr std::uint8_t wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08;
// Window palettes (TWindow::Palette).
inline constexpr int wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2;
// A window number of 0 shows no number.
inline constexpr int wnNoNumber = 0;

// A framed, movable, resizable, closable group. Its frame is the first sub-view.
class TWindow : public TGroup {
public:
    TWindow(const TRect& bounds, std::string_view title, int number);

    // Checks Valid(cmClose) and then destroys the window (TView::Destroy).
    virtual void Close();
    // Switches between the largest size the owner allows and the bounds saved before.
    virtual void Zoom();
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) override;
    const TPalette& GetPalette() const override;
    // The title as much as fits in `maxWidth` cells.
    virtual std::string GetTitle(int maxWidth) const;
    // A scroll bar along the window's right (vertical) or bottom edge, inserted and returned.
    TScrollBar* StandardScrollBar(std::uint16_t options);

    std::uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect ZoomRect;
    int Number = wnNoNumber;
    int Palette = wpBlueWindow;
    TFrame* Frame = nullptr;
    std::string Title;

    static constexpr TPoint minWinSize{16, 6};

protected:
    virtual TFrame* InitFrame(const TRect& bounds);

private:
    bool FocusOfASibling(const TEvent& event) const;
};

// Scroll-bar options for StandardScrollBar.
inline constexpr std::uint16_t sbHorizontal = 0x0000, sbVertical = 0x0001,
                               sbHandleKeyboard = 0x0002;

} // namespace tv
