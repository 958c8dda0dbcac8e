#pragma once

#include "support/FakeClock.h"
#include "support/FakeTcpDriver.h"
#include "support/ProgramState.h"
#include "tv/Application.h"
#include "tv/Desktop.h"
#include "tv/terminal/HeadlessBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace support {

// An application on a headless screen (80 x 25 unless told) with its views built, on a clean
// program-wide state, with the fake clock and the fake TCP driver installed. Tests that need
// more keep it as a member or derive their fixture from it.
template <class App = tv::TApplication> class HeadlessApp : private CleanProgramState {
public:
    explicit HeadlessApp(tv::TPoint size = {80, 25}) { NewApp(size); }
    // The application goes before the driver and the clock it may still use on the way out.
    ~HeadlessApp() { app.reset(); }
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    // A fresh application with its views on a fresh screen, in place of the one there was, for
    // what runs once per application; the clock, the driver and the settings stay.
    void NewApp(tv::TPoint size = {80, 25}) {
        app.reset();
        auto b = std::make_unique<tv::THeadlessBackend>(size);
        backend = b.get();
        app = std::make_unique<App>(std::move(b));
        app->InitViews();
    }

    tv::TDesktop& Desk() const { return *tv::TProgram::deskTop; }

    // Row y of what the views have drawn so far.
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
    // Row y of `view` as drawn on the screen.
    std::string ViewRow(const tv::TView& view, int y) const {
        const tv::TPoint at = view.MakeGlobal({0, y});
        return Cells(at.x, at.y, view.Size.x);
    }
    tv::TColorAttr Attr(int x, int y) const { return app->Screen().at(x, y).attr; }
    std::string ScreenText() const {
        std::string s;
        for (int y = 0; y < app->Screen().size().y; ++y)
            s += Row(y) + "\n";
        return s;
    }
    bool OnScreen(const std::string& text) const {
        return ScreenText().find(text) != std::string::npos;
    }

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

    FakeClock clock;
    FakeTcpDriver driver;
    tv::THeadlessBackend* backend = nullptr;
    std::unique_ptr<App> app;
    std::vector<std::string> Seen;
};

} // namespace support
