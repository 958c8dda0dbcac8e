/*
 * Bytes gather in buf_, and Next decodes them from the front until an event lies in out_ or the
 * rest must wait. DecodeOne picks a step by the first byte, or leaves the choice to DecodePasted
 * while a paste is open. A step queues its events and returns the bytes it used, which Next
 * erases; one that returns 0 has kept buf_ as it was and starts again from the first byte later.
 * The paste flags outlive a call, because a paste may be spread over many reads.
 */
#include "tv/terminal/KeyDecoder.h"

#include "tv/terminal/KeyTables.h"
#include "tv/terminal/Utf8Scan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace tv {

namespace {

constexpr char esc = '\x1b';
constexpr std::string_view pasteEnd = "\x1b[201~";

// Plain char may be signed; a byte such as 0xC3 would then be negative and fail tests like c >=
// 0x80.
unsigned char Byte(const std::string& s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}

// The numeric parameters of a CSI or SS3 sequence: "1;3" gives {1, 3}; a sub-parameter after
// ':' is ignored and an empty field is 0.
std::vector<int> ParamsOf(std::string_view text) {
    // Starting with one field means p[0] exists even for an empty body.
    std::vector<int> params{0};
    bool inSub = false;
    for (const char c : text) {
        if (c == ';') {
            params.push_back(0);
            inSub = false;
        } else if (c == ':') {
            inSub = true;
        } else if (c >= '0' && c <= '9' && !inSub) {
            // The cap keeps a long run of digits from overflowing int: the largest value before it
            // applies is 1048575 * 10 + 9.
            params.back() = std::min(params.back() * 10 + (c - '0'), 0xFFFFF);
        }
    }
    return params;
}

// xterm sends modifiers as 1 + bits; a missing or zero parameter means none.
int ModsOf(const std::vector<int>& params, std::size_t index) {
    // For "1;5" index 1 holds 5, which gives 4, the value of modCtrl.
    return index < params.size() && params[index] > 1 ? params[index] - 1 : 0;
}

bool IsAlnum(unsigned char c) {
    return std::isalnum(c) != 0;
}

} // namespace

// With a delay of 0, Next would force a decision in the very millisecond an ESC came, so an arrow
// key split between two reads would turn into Esc and stray characters.
KeyDecoder::KeyDecoder(int escapeDelayMs) : escapeDelayMs_(std::max(1, escapeDelayMs)) {}

void KeyDecoder::Feed(std::string_view bytes, std::int64_t nowMs) {
    // An empty feed must leave lastByteMs_ alone, or it would put off the decision on a waiting
    // ESC.
    if (bytes.empty()) {
        return;
    }
    // Tested before lastByteMs_ is overwritten, since it needs the pause before these bytes. Bytes
    // still in buf_ may be the start of the end marker, so the paste then stays open for them to
    // be completed.
    if (inPaste_ && buf_.empty() && nowMs - lastByteMs_ > pasteIdleMs) {
        inPaste_ = false;
    }
    buf_.append(bytes);
    lastByteMs_ = nowMs;
}

std::size_t KeyDecoder::ReadFrom(ByteSource& source, std::int64_t nowMs) {
    std::array<char, 4096> chunk{};
    std::size_t total = 0;
    for (;;) {
        const std::size_t n = source.Read(chunk.data(), chunk.size());
        if (n == 0) {
            break;
        }
        Feed({chunk.data(), n}, nowMs);
        total += n;
        // A chunk that is not full is taken as the end of what is ready, which spares another
        // Read.
        if (n < chunk.size()) {
            break;
        }
    }
    return total;
}

bool KeyDecoder::Next(TEvent& ev, std::int64_t nowMs) {
    // With a delay of 25 and the last byte at 1000, an unfinished sequence still waits at 1024 and
    // is decided at 1025.
    const bool force = nowMs - lastByteMs_ >= escapeDelayMs_;
    // Goes on past bytes that give no event, such as dropped noise, so false means buf_ can yield
    // nothing yet.
    while (out_.empty() && !buf_.empty()) {
        const std::size_t used = DecodeOne(force, nowMs);
        if (used == 0) {
            break;
        }
        buf_.erase(0, used);
    }
    if (out_.empty()) {
        return false;
    }
    ev = out_.front();
    out_.pop_front();
    return true;
}

int KeyDecoder::TimeoutMs(std::int64_t nowMs) const {
    if (!out_.empty()) {
        return 0;
    }
    if (buf_.empty()) {
        return -1;
    }
    // Next stops at the first event and may leave complete keys in buf_, so call it until it
    // returns false before waiting for this long.
    const std::int64_t left = lastByteMs_ + escapeDelayMs_ - nowMs;
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, escapeDelayMs_));
}

void KeyDecoder::PushKey(TKeyCode code, std::uint16_t shiftState) {
    // Filtering here lets callers pass on a table's answer without checking it for an unknown key.
    if (code != kbNoKey) {
        out_.push_back(TEvent::Key(code, shiftState));
    }
}

// Needs at least one byte. For é (C3 A9) the key code is 0xC3, and the text holds both bytes.
void KeyDecoder::PushText(std::string_view utf8) {
    TEvent ev = TEvent::Key(static_cast<TKeyCode>(static_cast<unsigned char>(utf8[0])));
    const std::size_t n = std::min(utf8.size(), sizeof ev.keyDown.text - 1);
    std::copy_n(utf8.data(), n, ev.keyDown.text);
    ev.keyDown.textLength = static_cast<std::uint8_t>(n);
    out_.push_back(ev);
}

void KeyDecoder::PushCodePoint(std::uint32_t codePoint) {
    // C1 controls are not characters anyone types; dropping them keeps them off the screen.
    if (codePoint < 0xA0) {
        return;
    }
    char text[4];
    const std::size_t n = EncodeUtf8(codePoint, text);
    if (n > 0) {
        PushText({text, n});
    }
}

std::size_t KeyDecoder::DecodeOne(bool force, std::int64_t nowMs) {
    if (inPaste_) {
        return DecodePasted(force);
    }
    const unsigned char c = Byte(buf_, 0);
    if (c == esc) {
        return DecodeEscape(force, nowMs);
    }
    if (c >= 0x80) {
        return DecodeMultiByte(force, true);
    }
    // Enter arrives as CR, so LF can stand for Ctrl-J as a key of its own.
    if (c == 0x0A) {
        PushKey(kbCtrlJ, kbCtrlShift);
    } else if (c < 0x20 && c != 0x08 && c != 0x09 && c != 0x0D) {
        PushKey(ClassicCodeOfByte(c), kbCtrlShift);
    } else {
        PushKey(ClassicCodeOfByte(c));
    }
    return 1;
}

std::size_t KeyDecoder::DecodeEscape(bool force, std::int64_t nowMs) {
    if (buf_.size() < 2) {
        if (!force) {
            return 0;
        }
        PushKey(kbEsc);
        return 1;
    }
    const unsigned char next = Byte(buf_, 1);
    if (next == '[') {
        return DecodeCsi(force, nowMs);
    }
    if (next == 'O') {
        return DecodeSs3(force);
    }
    // Alt arrives as ESC before the key's own byte. Backspace may be DEL or BS depending on the
    // terminal, so both give the same key.
    if (next == 0x7F || next == 0x08) {
        PushKey(0x0E00, kbAltShift);
        return 2;
    }
    if (next == 0x0D) {
        PushKey(0x1C00, kbAltShift);
        return 2;
    }
    if (next >= 0x20 && next <= 0x7E) {
        const TKeyCode alt = AltCodeOfChar(static_cast<char>(next));
        if (alt != kbNoKey) {
            PushKey(alt, kbAltShift);
            return 2;
        }
    }
    // ESC before anything else is a key of its own; what follows is decoded afresh.
    PushKey(kbEsc);
    return 1;
}

std::size_t KeyDecoder::DecodeCsi(bool force, std::int64_t nowMs) {
    // buf_ starts with ESC [.
    if (buf_.size() >= 3 && buf_[2] == 'M') {
        return buf_.size() >= 6 ? DecodeX10Mouse(nowMs) : (force ? buf_.size() : 0);
    }
    if (buf_.size() >= 3 && buf_[2] == '[') {
        // The Linux console sends F1-F5 as ESC [ [ A..E.
        if (buf_.size() < 4) {
            return force ? 3 : 0;
        }
        const char f = buf_[3];
        if (f >= 'A' && f <= 'E') {
            PushKey(FunctionKeyCode(f - 'A' + 1, 0));
        }
        return 4;
    }
    std::size_t i = 2;
    while (i < buf_.size() && Byte(buf_, i) >= 0x20 && Byte(buf_, i) <= 0x3F) {
        ++i;
    }
    if (i == buf_.size()) {
        if (!force) {
            return 0;
        }
        // Nothing followed ESC [ within the delay, so it is taken as Alt with the bracket key.
        if (i == 2) {
            PushKey(AltCodeOfChar('['), kbAltShift);
        }
        return i; // an unfinished sequence is noise, not keys
    }
    const unsigned char final = Byte(buf_, i);
    // The offending byte is not counted as used: in ESC [ 1 ESC, i is 3 and the second ESC begins
    // a sequence of its own.
    if (final < 0x40 || final > 0x7E) {
        return i; // broken off by another byte: drop what came so far
    }
    const std::string_view body(buf_.data() + 2, i - 2);
    const bool sgrMouse = !body.empty() && body[0] == '<';
    const bool privateMarker = !body.empty() && body[0] >= 0x3C && body[0] <= 0x3F;
    const std::vector<int> p = ParamsOf(privateMarker ? body.substr(1) : body);
    const std::size_t used = i + 1;
    // ESC [ < 0;10;5 M gives {0, 10, 5}, and the 1-based column and row become cell 9, 4.
    if (sgrMouse && (final == 'M' || final == 'm') && p.size() >= 3) {
        TEvent ev;
        if (mouse_.Decode(p[0], p[1] - 1, p[2] - 1, final == 'm', nowMs, ev)) {
            out_.push_back(ev);
        }
        return used;
    }
    if (privateMarker) {
        return used; // replies to queries we never make
    }
    if (final == '~') {
        // From the next byte on, DecodeOne goes to DecodePasted. Clearing pasteAfterCr_ keeps a CR
        // that ended an earlier paste from swallowing an LF that opens this one.
        if (p[0] == 200) {
            inPaste_ = true;
            pasteAfterCr_ = false;
        } else if (p[0] == 27 && p.size() >= 3) {
            // Here the modifiers come second and the code point third: 27;5;105 is mods 4 with
            // code point 105.
            const int mods = ModsOf(p, 1);
            PushKey(CodePointKeyCode(static_cast<std::uint32_t>(p[2]), mods), ShiftStateOf(mods));
        } else {
            const int mods = ModsOf(p, 1);
            PushKey(TildeKeyCode(p[0], mods), ShiftStateOf(mods));
        }
        return used;
    }
    if (final == 'u') {
        const int mods = ModsOf(p, 1);
        const auto cp = static_cast<std::uint32_t>(p[0]);
        const TKeyCode code = CodePointKeyCode(cp, mods);
        // A code point beyond ASCII goes in as text without its modifiers, so 233 gives é; an
        // ASCII one without a key code is dropped.
        if (code != kbNoKey) {
            PushKey(code, ShiftStateOf(mods));
        } else if (cp > 0x7F) {
            PushCodePoint(cp);
        }
        return used;
    }
    const int mods = p.size() >= 2 ? ModsOf(p, 1) : 0;
    PushKey(FinalKeyCode(static_cast<char>(final), mods), ShiftStateOf(mods));
    return used;
}

std::size_t KeyDecoder::DecodeSs3(bool force) {
    // buf_ starts with ESC O; old xterms put a modifier digit before the final letter.
    std::size_t i = 2;
    while (i < buf_.size() && ((buf_[i] >= '0' && buf_[i] <= '9') || buf_[i] == ';')) {
        ++i;
    }
    if (i == buf_.size()) {
        if (!force) {
            return 0;
        }
        if (i == 2) {
            PushKey(kbAltO, kbAltShift);
        }
        return i;
    }
    const std::vector<int> p = ParamsOf(std::string_view(buf_.data() + 2, i - 2));
    // The modifier is the last parameter: both "5" and "1;5" give 4, and no digits leave {0},
    // which means none.
    const int mods = ModsOf(p, p.size() - 1);
    const char final = buf_[i];
    // The keypad in application mode: ESC O j..y are * + , - . / 0-9, ESC O X is =.
    static constexpr std::string_view keypad = "*+,-./0123456789";
    // The 16 letters match the 16 characters of keypad, so the index stays in range: 'p' - 'j' is
    // 6, which gives '0'.
    if (final >= 'j' && final <= 'y') {
        PushKey(ClassicCodeOfByte(static_cast<std::uint8_t>(keypad[final - 'j'])));
    } else if (final == 'X') {
        PushKey(ClassicCodeOfByte('='));
    } else if (final >= 'a' && final <= 'd') {
        // rxvt sends Ctrl with an arrow as ESC O a..d; xterm, tmux and screen as CSI 1;5 A..D.
        PushKey(FinalKeyCode(static_cast<char>(final - 'a' + 'A'), modCtrl), ShiftStateOf(modCtrl));
    } else {
        PushKey(FinalKeyCode(final, mods), ShiftStateOf(mods));
    }
    return i + 1;
}

// DecodeCsi calls this with at least 6 bytes in buf_, which the three reads below rely on.
std::size_t KeyDecoder::DecodeX10Mouse(std::int64_t nowMs) {
    // ESC [ M b x y, each value offset by 32 and the coordinates 1-based.
    const int code = Byte(buf_, 3) - 32;
    const int x = Byte(buf_, 4) - 33;
    const int y = Byte(buf_, 5) - 33;
    TEvent ev;
    if (mouse_.Decode(code, x, y, false, nowMs, ev)) {
        out_.push_back(ev);
    }
    return 6;
}

std::size_t KeyDecoder::DecodeMultiByte(bool force, bool allowMeta) {
    const Utf8Scan scan = ScanUtf8(buf_);
    if (scan.status == Utf8Scan::Valid) {
        PushCodePoint(scan.codePoint);
        return scan.length;
    }
    // 0xE1 may begin a three-byte character or be Alt-a with the eighth bit set; the escape delay
    // decides which.
    if (scan.status == Utf8Scan::Incomplete && !force) {
        return 0;
    }
    // Not UTF-8: a terminal that sets the eighth bit for Alt sends Alt-x as 'x' | 0x80.
    const unsigned char plain = Byte(buf_, 0) & 0x7F;
    // Inside a paste allowMeta is false, so a broken byte is dropped instead of acting as an Alt
    // key. One byte is used, and the next is looked at afresh.
    if (allowMeta && IsAlnum(plain)) {
        PushKey(AltCodeOfChar(static_cast<char>(plain)), kbAltShift);
    }
    return 1;
}

std::size_t KeyDecoder::DecodePasted(bool force) {
    const unsigned char c = Byte(buf_, 0);
    // The flag concerns just the byte right after a CR, so it is cleared for each byte and put
    // back when none was used.
    const bool afterCr = pasteAfterCr_;
    pasteAfterCr_ = false;
    if (c == esc) {
        const std::string_view have(buf_.data(), std::min(buf_.size(), pasteEnd.size()));
        if (have == pasteEnd) {
            inPaste_ = false;
            return pasteEnd.size();
        }
        if (pasteEnd.starts_with(have) && !force) {
            pasteAfterCr_ = afterCr;
            return 0;
        }
        return 1; // an escape inside pasted text would act as a key: drop it
    }
    if (c == 0x0D || c == 0x0A || c == 0x09) {
        if (c == 0x0A && afterCr) {
            return 1; // the LF of a CR LF pair
        }
        // CR LF gives one space, as the CR sets the flag and the LF is then skipped; LF LF gives
        // two.
        pasteAfterCr_ = c == 0x0D;
        PushKey(kbSpace, c == 0x09 ? 0 : kbPastedBreak);
        return 1;
    }
    if (c >= 0x80) {
        return DecodeMultiByte(force, false);
    }
    // Other control bytes and DEL produce no key, so pasted text cannot trigger a command through
    // them.
    if (c >= 0x20 && c <= 0x7E) {
        PushKey(ClassicCodeOfByte(c));
    }
    return 1;
}

} // namespace tv
