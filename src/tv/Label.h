#pragma once

#include "tv/StaticText.h"

#include <string_view>

namespace tv {

// The hot letter of a text with "~" markers ("~O~k" gives 'O'), upper case; 0 when it has none.
char HotLetter(std::string_view text);

// A one-line caption for another view (its link). Alt with the hot letter, the plain hot letter
// when the focused view leaves it alone, or a click on the caption selects the link. The caption
// is drawn highlighted while the link has the focus.
class TLabel : public TStaticText {
public:
    TLabel(const TRect& bounds, std::string_view text, TView* link);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;

    TView* Link;

private:
    void FocusLink(TEvent& event);
};

} // namespace tv
