#pragma once

#include "tv/Commands.h"
#include "tv/Keys.h"
#include "tv/View.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv {

// One key of the status line. An item with empty Text is not shown, but its key still works.
struct TStatusItem {
    TStatusItem(std::string_view text, TKeyCode keyCode, std::uint16_t command)
        : Text(text), KeyCode(keyCode), Command(command) {}
    std::string Text; // "~F3~ Join"
    TKeyCode KeyCode;
    std::uint16_t Command;
};

// The items shown while the help context lies in Min..Max.
struct TStatusDef {
    TStatusDef(std::uint16_t min, std::uint16_t max) : Min(min), Max(max) {}
    TStatusDef&& operator+(TStatusItem item) && {
        Items.push_back(std::move(item));
        return std::move(*this);
    }
    TStatusDef& operator+(TStatusItem item) & {
        Items.push_back(std::move(item));
        return *this;
    }
    std::uint16_t Min;
    std::uint16_t Max;
    std::vector<TStatusItem> Items;
};

// The bottom line: the keys of the status definition for the current help context. Its keys
// work everywhere, also in modal dialogs (the program offers every key press to it first).
class TStatusLine : public TView {
public:
    TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);
    TStatusLine(const TRect& bounds, TStatusDef def);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    // Redraws when the help context changed; the program's Idle calls it.
    virtual void Update();
    // The item whose text is at column `x`, or nullptr.
    const TStatusItem* ItemAt(int x) const;
    // The items in effect now.
    const TStatusDef* CurrentDef() const;

    std::vector<TStatusDef> Defs;

private:
    std::uint16_t shownContext_ = 0xFFFF;
    bool shownOnce_ = false;
};

} // namespace tv
