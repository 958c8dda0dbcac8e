#include "windows/SessionIndex.h"

#include "irc/ServerFeatures.h"
#include "tv/DeliveryScope.h"
#include "tv/Desktop.h"
#include "tv/Event.h"
#include "tv/Program.h"
#include "windows/Route.h"
#include "windows/SessionWindow.h"

#include <algorithm>
#include <iterator>

namespace windows {
namespace {

void Erase(std::vector<TSessionWindow*>& windows, const TSessionWindow* window) {
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

// Whether the desktop's broadcast would reach `window` now: it is one of the desktop's views
// and takes broadcasts.
bool Reachable(const TSessionWindow* window) {
    return window->Owner == tv::TProgram::deskTop && (window->EventMask & tv::evBroadcast) != 0;
}

// The key a window is filed under. The original protocol's mapping folds the most characters
// together of those servers announce, so a name is found under any of them; NameMatches then
// applies the server's own.
base::String Key(std::string_view name) {
    static const irc::TServerFeatures widest{};
    return widest.FoldName(name);
}

tv::TView* OfferTo(TSessionWindow* window, std::uint16_t command, void* info) {
    return Reachable(window) ? tv::Message(window, tv::evBroadcast, command, info) : nullptr;
}

} // namespace

void TSessionIndex::Add(TSessionWindow* window) {
    lastNamed_ = nullptr;
    byName_[Key(window->Name.view()).str()].push_back(window);
    if (window->NamesList != nullptr)
        channels_.push_back(window);
}

void TSessionIndex::Remove(TSessionWindow* window) {
    lastNamed_ = nullptr;
    const auto found = byName_.find(Key(window->Name.view()).view());
    if (found != byName_.end()) {
        Erase(found->second, window);
        if (found->second.empty())
            byName_.erase(found);
    }
    Erase(channels_, window);
}

const TSessionIndex::Windows* TSessionIndex::Named(std::string_view name) const {
    if (lastNamed_ != nullptr && name == lastName_)
        return lastNamed_;
    const auto found = byName_.find(Key(name).view());
    if (found == byName_.end())
        return nullptr;
    lastName_.assign(name);
    lastNamed_ = &found->second;
    return lastNamed_;
}

tv::TView* TSessionIndex::OfferToNamed(std::uint16_t command, std::string_view name,
                                       void* info) const {
    const Windows* windows = Named(name);
    if (windows == nullptr)
        return nullptr;
    return OfferInOrder(command, *windows, info, [&](const TSessionWindow& window) {
        return NameMatches(window.Name, name);
    });
}

std::vector<TSessionWindow*> TSessionIndex::WindowsNamed(std::string_view name) const {
    std::vector<TSessionWindow*> named;
    if (const Windows* windows = Named(name))
        std::copy_if(windows->begin(), windows->end(), std::back_inserter(named),
                     [name](const TSessionWindow* w) { return NameMatches(w->Name, name); });
    return named;
}

tv::TView* TSessionIndex::OfferToChannels(std::uint16_t command, void* info) const {
    return OfferInOrder(command, channels_, info,
                        [](const TSessionWindow& window) { return window.NamesList != nullptr; });
}

tv::TView* TSessionIndex::OfferInOrder(std::uint16_t command, const Windows& windows, void* info,
                                       const Member& member) {
    // Over a copy: a window may close, or open another, while it handles the broadcast. Deletions
    // wait for the end of the scope, and a window taken off the desktop meanwhile is skipped,
    // as the desktop's own broadcast would skip it.
    const tv::TDeliveryScope scope;
    // A name with one window, the common case, needs no order and no copy of the list.
    if (windows.size() == 1)
        return OfferTo(windows.front(), command, info);
    for (TSessionWindow* window : FrontToBack(member))
        if (tv::TView* taker = OfferTo(window, command, info))
            return taker;
    return nullptr;
}

// The desktop's session windows that are `member`s, front to back: a walk over the desktop,
// which only a name with several windows, or a report for every channel, needs.
TSessionIndex::Windows TSessionIndex::FrontToBack(const Member& member) {
    Windows order;
    if (tv::TProgram::deskTop == nullptr)
        return order;
    for (tv::TView* view : tv::TProgram::deskTop->SubViews()) {
        auto* window = dynamic_cast<TSessionWindow*>(view);
        if (window != nullptr && member(*window))
            order.push_back(window);
    }
    return order;
}

TSessionIndex& Sessions() {
    static TSessionIndex index;
    return index;
}

} // namespace windows
