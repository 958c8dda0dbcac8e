// Decodes any bytes a terminal could send, fed in chunks at moving times. Decoding must end,
// give no more events than the bytes allow, and leave nothing undecided once the escape delay
// has passed after the last byte.
#include "fuzz/FuzzCheck.h"
#include "tv/terminal/KeyDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using fuzz::Require;

namespace {

// Takes every event ready at `now`; a decoder that kept producing events from finite input
// would trip the bound.
std::size_t DrainEvents(tv::KeyDecoder& decoder, std::int64_t now, std::size_t bound) {
    std::size_t count = 0;
    tv::TEvent ev;
    while (decoder.Next(ev, now)) {
        ++count;
        Require(count <= bound);
        Require(ev.what == tv::evKeyDown || (ev.what & tv::evMouse) != 0);
        if (ev.what == tv::evKeyDown)
            Require(ev.keyDown.textLength <= 4);
    }
    Require(decoder.TimeoutMs(now) != 0);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tv::KeyDecoder decoder;
    std::int64_t now = 0;
    std::size_t fed = 0;
    std::size_t events = 0;
    std::size_t pos = 0;
    // Each step: a control byte (chunk length in the low bits, pause before it in the high
    // bits), then the chunk.
    while (pos < size) {
        const std::uint8_t control = data[pos++];
        const std::size_t n = std::min<std::size_t>(control & 0x0F, size - pos);
        now += (control >> 4) * 7; // 0 to 105 ms, either side of the escape delay
        decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + pos), n), now);
        pos += n;
        fed += n;
        events += DrainEvents(decoder, now, 2 * fed + 8);
    }
    // Long after the last byte everything but an open paste has been decided.
    now += tv::KeyDecoder::pasteIdleMs + 100;
    events += DrainEvents(decoder, now, 2 * fed + 8);
    Require(events <= 2 * fed + 8);
    if (!decoder.InPaste())
        Require(decoder.TimeoutMs(now) == -1);
    return 0;
}
