#pragma once

#include "base/TextUtil.h"
#include "tv/Event.h"
#include "tv/View.h"
#include "windows/Route.h"

#include <string>
#include <vector>

namespace irctest {

// A stand-in for a session window that keeps the lines offered to it: it takes cmTargetText
// for its name as the routing contract says (one word-wrapped display line per offer) and, when
// its name is empty, cmSessionText.
class RecordingView : public tv::TView {
public:
    RecordingView(std::string name, int textWidth)
        : tv::TView(tv::TRect(0, 0, textWidth, 1)), name_(std::move(name)), width_(textWidth) {
        EventMask |= tv::evBroadcast;
    }

    std::vector<std::string> lines;

    void HandleEvent(tv::TEvent& event) override {
        tv::TView::HandleEvent(event);
        if (event.what != tv::evBroadcast)
            return;
        if (event.message.command == windows::cmSessionText && name_.empty()) {
            lines.push_back(base::StrOf(static_cast<base::String*>(event.message.infoPtr)).str());
            ClearEvent(event);
        } else if (event.message.command == windows::cmTargetText) {
            auto* route = static_cast<windows::TRouteInfo*>(event.message.infoPtr);
            if (!windows::NameMatches(name_, route->Target))
                return;
            const base::String prefix = base::StrOf(route->Prefix);
            const int w = width_ - static_cast<int>(prefix.size());
            base::String piece;
            if (w >= 1) {
                piece = base::WrapCut(*route->Text, w);
            } else {
                piece = *route->Text;
                route->Text->clear();
            }
            lines.push_back((prefix + piece).str());
            ClearEvent(event);
        }
    }

private:
    std::string name_;
    int width_;
};

} // namespace irctest
