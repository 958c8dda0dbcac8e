#pragma once

#include "tv/Desktop.h"
#include "tv/Program.h"
#include "tv/terminal/HeadlessBackend.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace widgettest {

// An application on a headless 80 x 25 screen (desktop rows 1 to 23), for widget tests.
template <class App = tv::TApplication> struct BasicScreen {
    explicit BasicScreen(tv::TPoint size = {80, 25}) {
        auto b = std::make_unique<tv::THeadlessBackend>(size);
        backend = b.get();
        app = std::make_unique<App>(std::move(b));
        app->InitViews();
    }

    std::string Row(int y) const { return tv::THeadlessBackend::RowText(app->Screen(), y); }
    // The text of `count` cells of row y from column x (continuation cells skipped).
    std::string Cells(int x, int y, int count) const {
        std::string text;
        for (int i = x; i < x + count && i < app->Size.x; ++i) {
            const tv::TScreenCell& cell = app->Screen().at(i, y);
            if (cell.width != 0)
                tv::AppendUtf8(text, cell.ch);
        }
        return text;
    }
    tv::TColorAttr Attr(int x, int y) const { return app->Screen().at(x, y).attr; }
    tv::TDesktop& Desk() const { return *tv::TProgram::deskTop; }

    // The first time a modal loop waits for input, the rows on screen are saved in `Seen` and
    // `events` are fed to it. Should the loop still wait after that, the backend gives up
    // after a few polls and the test fails instead of hanging.
    void Script(std::vector<tv::TEvent> events) {
        backend->MaxEmptyPolls = 20;
        backend->OnEmpty = [this, events, fed = false](tv::THeadlessBackend& b) mutable {
            if (fed)
                return;
            fed = true;
            for (int y = 0; y < app->Size.y; ++y)
                Seen.push_back(Row(y));
            for (const tv::TEvent& e : events)
                b.PushEvent(e);
        };
    }

    tv::THeadlessBackend* backend = nullptr;
    std::unique_ptr<App> app;
    std::vector<std::string> Seen;
};
using Screen = BasicScreen<>;

// A key event for a typed ASCII character (no scan code, as terminals deliver them).
inline tv::TEvent Char(char c) {
    return tv::TEvent::Key(static_cast<unsigned char>(c));
}

// A key event for one typed character beyond ASCII, given as its UTF-8 bytes.
inline tv::TEvent Typed(std::string_view utf8) {
    tv::TEvent e = tv::TEvent::Key(static_cast<unsigned char>(utf8.front()));
    for (std::size_t i = 0; i < utf8.size() && i < 4; ++i)
        e.keyDown.text[i] = utf8[i];
    e.keyDown.textLength = static_cast<std::uint8_t>(utf8.size());
    return e;
}

// The events of a left click at `where` (screen coordinates).
inline std::vector<tv::TEvent> Click(tv::TPoint where) {
    tv::TEvent down;
    down.what = tv::evMouseDown;
    down.mouse.where = where;
    down.mouse.buttons = tv::mbLeftButton;
    tv::TEvent up = down;
    up.what = tv::evMouseUp;
    up.mouse.buttons = 0;
    return {down, up};
}

} // namespace widgettest
