#include "app/HeapGadget.h"

#include "platform/Clock.h"
#include "platform/Memory.h"

#include <algorithm>
#include <limits>
#include <string>

namespace app {
namespace {

// The figure kept in a signed 32-bit field, as the display holds it.
std::int32_t FreeBytes() {
    const std::int64_t free = platform::FreeHeap();
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(free, 0, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

base::String RightAligned(std::int64_t n, int width) {
    const std::string digits = std::to_string(n);
    const std::size_t pad =
        digits.size() < static_cast<std::size_t>(width) ? width - digits.size() : 0;
    return base::String(std::string(pad, ' ') + digits);
}

THeapGadget::THeapGadget(const tv::TRect& bounds) : tv::TView(bounds), LastFree(FreeBytes()) {}

void THeapGadget::Update() {
    // Asking the allocator walks its free lists, which costs more the fuller the heap: with a
    // few hundred windows in a flood that was a tenth of the time. The figure moves on nearly
    // every line then, so it is read a few times a second, as often as anyone can read it.
    const std::int64_t now = platform::clock().MonotonicMs();
    if (now < nextAskMs_)
        return;
    nextAskMs_ = now + AskIntervalMs;
    const std::int32_t free = FreeBytes();
    if (free == LastFree)
        return;
    LastFree = free;
    DrawLater();
}

void THeapGadget::Draw() {
    const tv::TColorAttr color = static_cast<tv::TColorAttr>(GetColor(2) & 0xFF);
    tv::TDrawBuffer b;
    b.MoveChar(0, U' ', color, Size.x);
    b.MoveStr(0, RightAligned(LastFree, Size.x).view(), color, Size.x);
    WriteLine(0, 0, Size.x, 1, b);
}

} // namespace app
