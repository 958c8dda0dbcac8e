#pragma once

#include "base/ShortString.h"
#include "tv/View.h"

#include <string>
#include <string_view>

namespace tv {

// A one-line text editor. The text is bytes, at most MaxLen of them (MaxLen 0..MaxLenLimit);
// typing and SetData never exceed it, and a UTF-8 character is never split by typing, cutting,
// cursor movement or deletion. Keys: characters, Left, Right, Home, End (with Shift they select),
// Backspace, Del, Ins (insert/overwrite), Ctrl-Y (clear). It leaves Enter, Tab, Esc, Up, Down,
// PgUp and PgDn to its owner; every key it acts on is cleared. When the text runs past the view,
// arrows at the ends show that there is more.
//
// Data record (GetData, SetData, DataSize): one base::String, so a dialog's record holds at most
// 255 bytes of a longer text.
class TInputLine : public TView {
public:
    static constexpr int MaxLenLimit = 4096;

    TInputLine(const TRect& bounds, int maxLen);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;

    std::size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    // Replaces the text (cut to MaxLen at a character boundary), puts the cursor at its end and
    // selects all of it, so that typing replaces it.
    void SetText(std::string_view text);
    void SelectAll(bool enable);
    // Replaces the text (cut as SetText does) with the cursor at byte `cursor` (moved back to a
    // character boundary) and nothing selected: what completion and recalled lines need.
    void SetTextAt(std::string_view text, int cursor);

    std::string Data;
    int MaxLen;
    int CurPos = 0;   // byte offset of the cursor
    int FirstPos = 0; // byte offset of the first character shown
    int SelStart = 0; // selected bytes: SelStart..SelEnd
    int SelEnd = 0;

private:
    bool HandleKey(const TEvent& event);
    void HandleMouse(TEvent& event);
    void InsertText(std::string_view text);
    void DeleteSelection();
    void DeleteRange(int from, int to);
    void MoveCursor(int pos, bool extend);
    void MakeVisible();
    int TextCells() const { return Size.x - 2; }

    int anchor_ = 0; // where a Shift selection started
};

} // namespace tv
