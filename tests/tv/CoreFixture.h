#pragma once

#include "tv/Desktop.h"
#include "tv/Program.h"
#include "tv/Window.h"
#include "tv/terminal/HeadlessBackend.h"

#include <memory>
#include <string>

namespace tvtest {

// An application on a headless screen, with its views built.
template <class App = tv::TApplication> struct Headless {
    explicit Headless(tv::TPoint size = {80, 25}) {
        auto b = std::make_unique<tv::THeadlessBackend>(size);
        backend = b.get();
        app = std::make_unique<App>(std::move(b));
        app->InitViews();
    }
    // A row of what the views have drawn so far.
    std::string Row(int y) { return tv::THeadlessBackend::RowText(app->Screen(), y); }
    tv::TColorAttr Attr(int x, int y) { return app->Screen().at(x, y).attr; }
    tv::TDesktop& Desk() { return *tv::TProgram::deskTop; }

    tv::THeadlessBackend* backend = nullptr;
    std::unique_ptr<App> app;
};

} // namespace tvtest
