/*
 * Shows the items that fit the current help context and turns a click or key press on one of them
 * into its command. Draw, ItemAt and HandleEvent all start from CurrentDef, so what is shown and
 * what reacts change together. Update compares the context with the one last shown and redraws
 * only on a difference.
 */
#include "tv/StatusLine.h"

#include "base/TextWidth.h"
#include "tv/Program.h"

namespace tv {

namespace {
const TPalette& StatusPalette() {
    static const TPalette p("\x02\x03\x04\x05\x06\x07");
    return p;
}
} // namespace

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs)
    : TView(bounds), Defs(std::move(defs)) {
    // Keeps the line at the owner's bottom edge with its height unchanged, while its width follows
    // the owner's.
    GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    Options |= ofPreProcess;
    EventMask |= evBroadcast;
}

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef def)
    : TStatusLine(bounds, std::vector<TStatusDef>{std::move(def)}) {}

const TPalette& TStatusLine::GetPalette() const {
    return StatusPalette();
}

const TStatusDef* TStatusLine::CurrentDef() const {
    const std::uint16_t context =
        TProgram::application ? TProgram::application->TopModalView()->GetHelpCtx() : hcNoContext;
    // The first match wins, so a definition for a narrow range must stand before a wider one that
    // includes it. The result points into Defs and is valid only while Defs is left unchanged.
    for (const TStatusDef& def : Defs)
        if (context >= def.Min && context <= def.Max)
            return &def;
    return nullptr;
}

void TStatusLine::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, U' ', MapColor(1), Size.x);
    int x = 1;
    if (const TStatusDef* def = CurrentDef())
        for (const TStatusItem& item : def->Items) {
            if (item.Text.empty())
                continue;
            const std::uint16_t attrs =
                CommandEnabled(item.Command) ? GetColor(0x0301) : GetColor(0x0202);
            b.MoveCStr(x, item.Text, attrs);
            // ItemAt repeats this arithmetic and must change with it. Texts 7 and 6 columns wide
            // take columns 1..7 and 10..15; a click in the gap hits nothing.
            x += base::CStrWidth(item.Text) + 2;
        }
    WriteLine(0, 0, Size.x, 1, b);
}

const TStatusItem* TStatusLine::ItemAt(int x) const {
    const TStatusDef* def = CurrentDef();
    if (!def)
        return nullptr;
    int start = 1;
    for (const TStatusItem& item : def->Items) {
        if (item.Text.empty())
            continue;
        const int width = base::CStrWidth(item.Text);
        if (x >= start && x < start + width)
            return &item;
        start += width + 2;
    }
    return nullptr;
}

void TStatusLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evMouseDown) {
        const TStatusItem* item = ItemAt(MakeLocal(event.mouse.where).x);
        // A click on the line is consumed even when it hits no item or a disabled one.
        ClearEvent(event);
        if (item && CommandEnabled(item->Command))
            PutEvent(TEvent::Command(item->Command));
    } else if (event.what == evKeyDown) {
        const TStatusDef* def = CurrentDef();
        if (!def)
            return;
        // A disabled item does not end the search, so a later item with the same key can still
        // match.
        for (const TStatusItem& item : def->Items)
            if (item.KeyCode == event.keyDown.keyCode && CommandEnabled(item.Command)) {
                // The key becomes the command in place, so it travels on to the focused view.
                event.what = evCommand;
                event.message = {item.Command, nullptr};
                return;
            }
    } else if (event.what == evBroadcast && event.message.command == cmCommandSetChanged) {
        DrawView();
    }
}

void TStatusLine::Update() {
    const std::uint16_t context =
        TProgram::application ? TProgram::application->TopModalView()->GetHelpCtx() : hcNoContext;
    // The flag makes the first call draw whatever the context is, even one equal to the initial
    // shownContext_.
    if (shownOnce_ && context == shownContext_)
        return;
    shownOnce_ = true;
    shownContext_ = context;
    DrawView();
}

} // namespace tv
