#include "app/HeapGadget.h"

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

THeapGadget::THeapGadget(const tv::TRect& bounds) : tv::TView(bounds) {}

void THeapGadget::Update() {
    // Drawn once per frame: while lines arrive the figure changes on nearly every pass, and
    // while a draw is waiting it reads the figure itself, so the heap need not be asked.
    if (!DrawQueued() && FreeBytes() != LastFree)
        DrawLater();
}

void THeapGadget::Draw() {
    LastFree = FreeBytes();
    const tv::TColorAttr color = static_cast<tv::TColorAttr>(GetColor(2) & 0xFF);
    tv::TDrawBuffer b;
    b.MoveChar(0, U' ', color, Size.x);
    b.MoveStr(0, RightAligned(LastFree, Size.x).view(), color, Size.x);
    WriteLine(0, 0, Size.x, 1, b);
}

} // namespace app
