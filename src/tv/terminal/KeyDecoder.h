#pragma once

#include "tv/Event.h"
#include "tv/terminal/ByteSource.h"
#include "tv/terminal/MouseTracker.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace tv {

// Decodes what a terminal sends (keys, mouse reports, bracketed paste) into framework events.
// It reads the bytes itself instead of trusting terminfo, so xterm, tmux, screen and the Linux
// console give the same codes. Time is a parameter: a lone ESC becomes Esc only once the escape
// delay has passed since the last byte arrived without the rest of a sequence.
//
// Pasted text (between `CSI 200~` and `CSI 201~`) arrives as plain character keys. A line break
// inside a paste never acts as Enter: CR, LF and CR LF each become one space marked with
// kbPastedBreak, and Tab a space, so a pasted block lands in an input line as one line of text
// and nothing is sent on its own unless the window that has it sends the pasted lines itself.
class KeyDecoder {
public:
    static constexpr int defaultEscapeDelayMs = 25;
    // A paste whose end marker never came is closed when input resumes after this long a pause,
    // so Enter cannot stay swallowed for good.
    static constexpr int pasteIdleMs = 1000;

    explicit KeyDecoder(int escapeDelayMs = defaultEscapeDelayMs);

    void Feed(std::string_view bytes, std::int64_t nowMs);
    // Feeds everything the source has ready; returns the number of bytes read.
    std::size_t ReadFrom(ByteSource& source, std::int64_t nowMs);
    // Takes the next decoded event; false when none is complete at `nowMs`.
    bool Next(TEvent& ev, std::int64_t nowMs);
    // Milliseconds until undecided bytes must be decided, 0 when an event is ready, -1 when
    // nothing is pending.
    int TimeoutMs(std::int64_t nowMs) const;
    bool InPaste() const { return inPaste_; }

private:
    // Each decoder step looks at the front of buf_ and returns how many bytes it used, or 0
    // when it needs more bytes before it can decide (never 0 when `force` is set).
    std::size_t DecodeOne(bool force, std::int64_t nowMs);
    std::size_t DecodeEscape(bool force, std::int64_t nowMs);
    std::size_t DecodeCsi(bool force, std::int64_t nowMs);
    std::size_t DecodeSs3(bool force);
    std::size_t DecodeX10Mouse(std::int64_t nowMs);
    std::size_t DecodeMultiByte(bool force, bool allowMeta);
    std::size_t DecodePasted(bool force);

    void PushKey(TKeyCode code, std::uint16_t shiftState = 0);
    void PushText(std::string_view utf8);
    void PushCodePoint(std::uint32_t codePoint);

    std::string buf_;
    std::deque<TEvent> out_;
    MouseTracker mouse_;
    int escapeDelayMs_;
    std::int64_t lastByteMs_ = 0;
    bool inPaste_ = false;
    bool pasteAfterCr_ = false;
};

} // namespace tv
