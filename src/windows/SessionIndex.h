#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tv {
class TView;
}

namespace windows {

class TSessionWindow;

// Every session window by its name, so that a routed report reaches the windows it is for
// without passing through all the others. It delivers the same routing broadcast the desktop
// would and in the same order: the windows of a name on the desktop, front to back, until one
// takes it. A window enters when it is made and leaves when it is deleted; its name is fixed.
class TSessionIndex {
public:
    void Add(TSessionWindow* window);
    void Remove(TSessionWindow* window);

    // Offers `command` with `info` to the desktop's windows named `name` (any case) front to
    // back until one takes it; the view that took it, or nullptr.
    tv::TView* OfferToNamed(std::uint16_t command, std::string_view name, void* info) const;
    // The same for every window that keeps a names list.
    tv::TView* OfferToChannels(std::uint16_t command, void* info) const;
    // The windows named `name` by the server's rule, in no particular order.
    std::vector<TSessionWindow*> WindowsNamed(std::string_view name) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Windows = std::vector<TSessionWindow*>;

    using Member = std::function<bool(const TSessionWindow&)>;

    // Offers to `windows`, every one of them a `member`, in the desktop's order.
    static tv::TView* OfferInOrder(std::uint16_t command, const Windows& windows, void* info,
                                   const Member& member);
    static Windows FrontToBack(const Member& member);
    // The windows filed under the key of `name`, or nullptr.
    const Windows* Named(std::string_view name) const;

    std::unordered_map<std::string, Windows, Hash, std::equal_to<>> byName_;
    Windows channels_;
    // The name looked up last and what it found, as a flood goes to one name line after line;
    // forgotten whenever a window comes or goes.
    mutable std::string lastName_;
    mutable const Windows* lastNamed_ = nullptr;
};

// The program's one index of session windows.
TSessionIndex& Sessions();

} // namespace windows
