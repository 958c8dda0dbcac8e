#pragma once

#include "tv/MenuView.h"

namespace tv {

// A dropped-down menu: a framed box with one item per line. Its Execute runs a modal loop and
// leaves the outcome in Result.
class TMenuBox : public TMenuView {
public:
    enum class Outcome { none, chosen, cancelled, left, right, toBar };

    // `origin` is the top-left corner in the owner's coordinates; the size follows the items.
    TMenuBox(TPoint origin, TMenu* menu, TMenuView* parentMenu);
    static TRect BoundsFor(TPoint origin, const TMenu& menu);

    void Draw() override;
    std::uint16_t Execute() override;

    Outcome Result = Outcome::none;
    std::uint16_t ChosenCommand = 0;
    // For Outcome::toBar: the bar entry the user switched to (Alt+letter or a click on the bar).
    int BarEntry = -1;

private:
    int ItemAt(TPoint local) const;
    void MoveCurrent(int step);
    bool Choose(int index);
};

} // namespace tv
