#pragma once

#include "tv/Group.h"

namespace tv {

class TBackground;

// The area between menu bar and status line that holds the windows.
class TDesktop : public TGroup {
public:
    explicit TDesktop(const TRect& bounds);

    // Arrange the visible windows that have ofTileable within `area`; others stay as they are.
    void Tile(const TRect& area);
    void Cascade(const TRect& area);
    void HandleEvent(TEvent& event) override;

    TBackground* Background = nullptr;
    static constexpr char32_t defaultPattern = U'\u2591'; // light shade

protected:
    virtual TBackground* InitBackground(const TRect& bounds);
};

} // namespace tv
