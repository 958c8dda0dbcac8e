/*
 * Feeds raw terminal bytes to the input decoder and checks the events that come out: keys, UTF-8
 * text, mouse reports and pasted text. Time is passed in as a number, so the escape delay, double
 * clicks and paste pauses are tested without waiting. Feed hands over bytes with their arrival
 * time; Next yields one event per call, or false while nothing can be decided. Table tests mostly
 * go through DecodeAll, which feeds everything at once; tests of split input or of state that
 * lasts between events keep their own decoder and step it by hand.
 */
#include "tv/terminal/KeyDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

struct KeyCase {
    const char* name;
    // Some literals in the table are split in two because a \x escape takes in every hex digit
    // after it: \x1b followed directly by 1 would be read as a single character.
    std::string bytes;
    // The scan code is in the high byte and the character in the low one: 0x1E61 is scan code 0x1E
    // with 'a' (0x61). Alt-[ is 0x1A00, with no character.
    TKeyCode code;
};

// Feeds the bytes at t=0 and collects every event decoded once the escape delay has passed.
std::vector<TEvent> DecodeAll(const std::string& bytes, int delayMs = 25) {
    KeyDecoder d(delayMs);
    d.Feed(bytes, 0);
    std::vector<TEvent> events;
    TEvent ev;
    // Asking at t=1000 is far beyond the default delay of 25 ms, so a lone Esc or an unfinished
    // sequence is settled here and does not stay pending.
    while (d.Next(ev, 1000)) {
        events.push_back(ev);
    }
    return events;
}

// No events give an empty list, which is how the tables express input that must be swallowed.
std::vector<TKeyCode> CodesOf(const std::vector<TEvent>& events) {
    std::vector<TKeyCode> codes;
    for (const TEvent& e : events) {
        EXPECT_EQ(e.what, evKeyDown);
        codes.push_back(e.keyDown.keyCode);
    }
    return codes;
}

// The same key must give the same classic code in every form terminals send it.
const std::vector<KeyCase> keyCases = {
    {"F1 xterm", "\x1bOP", kbF1},
    {"F2 xterm", "\x1bOQ", kbF2},
    {"F3 xterm", "\x1bOR", kbF3},
    {"F4 xterm", "\x1bOS", kbF4},
    {"F1 putty", "\x1b[11~", kbF1},
    {"F3 putty", "\x1b[13~", kbF3},
    {"F1 console", "\x1b[[A", kbF1},
    {"F5 console", "\x1b[[E", kbF5},
    {"F5", "\x1b[15~", kbF5},
    {"F6", "\x1b[17~", kbF6},
    {"F7", "\x1b[18~", kbF7},
    {"F8", "\x1b[19~", kbF8},
    {"F9", "\x1b[20~", kbF9},
    {"F10", "\x1b[21~", kbF10},
    {"F11", "\x1b[23~", kbF11},
    {"F12", "\x1b[24~", kbF12},
    {"Alt-F3", "\x1b[1;3R", kbAltF3},
    {"Shift-F1", "\x1b[1;2P", kbShiftF1},
    {"Ctrl-F4", "\x1b[1;5S", kbCtrlF4},
    {"Ctrl-F5", "\x1b[15;5~", kbCtrlF5},
    {"Shift-F10", "\x1b[21;2~", kbShiftF10},
    {"Alt-F12", "\x1b[24;3~", kbAltF12},
    {"Ctrl-F1 old xterm", "\x1bO5P", kbCtrlF1},
    {"Up", "\x1b[A", kbUp},
    {"Down", "\x1b[B", kbDown},
    {"Right", "\x1b[C", kbRight},
    {"Left", "\x1b[D", kbLeft},
    {"Up application mode", "\x1bOA", kbUp},
    {"Left application mode", "\x1bOD", kbLeft},
    {"Shift-Up", "\x1b[1;2A", kbShiftUp},
    {"Ctrl-Right", "\x1b[1;5C", kbCtrlRight},
    {"Ctrl-Up xterm, tmux and screen", "\x1b[1;5A", kbCtrlUp},
    {"Ctrl-Down xterm, tmux and screen", "\x1b[1;5B", kbCtrlDown},
    {"Ctrl-Up rxvt", "\x1bOa", kbCtrlUp},
    {"Ctrl-Down rxvt", "\x1bOb", kbCtrlDown},
    {"Ctrl-Left rxvt", "\x1bOd", kbCtrlLeft},
    {"Ctrl-P", "\x10", kbCtrlP},
    {"Ctrl-N", "\x0e", kbCtrlN},
    {"Home", "\x1b[H", kbHome},
    {"End", "\x1b[F", kbEnd},
    {"Home SS3", "\x1bOH", kbHome},
    {"End SS3", "\x1bOF", kbEnd},
    {"Home tmux", "\x1b[1~", kbHome},
    {"End tmux", "\x1b[4~", kbEnd},
    {"Home rxvt", "\x1b[7~", kbHome},
    {"End rxvt", "\x1b[8~", kbEnd},
    {"Ctrl-Home", "\x1b[1;5H", kbCtrlHome},
    {"Ins", "\x1b[2~", kbIns},
    {"Del", "\x1b[3~", kbDel},
    {"PgUp", "\x1b[5~", kbPgUp},
    {"PgDn", "\x1b[6~", kbPgDn},
    {"Ctrl-PgUp", "\x1b[5;5~", kbCtrlPgUp},
    {"Ctrl-PgDn", "\x1b[6;5~", kbCtrlPgDn},
    {"Enter", "\r", kbEnter},
    {"keypad Enter", "\x1bOM", kbEnter},
    {"Tab", "\t", kbTab},
    {"Shift-Tab", "\x1b[Z", kbShiftTab},
    {"Backspace DEL", "\x7f", kbBack},
    {"Backspace BS", "\x08", kbBack},
    {"Ctrl-C", "\x03", kbCtrlC},
    {"Ctrl-E", "\x05", kbCtrlE},
    {"Ctrl-R", "\x12", kbCtrlR},
    {"Ctrl-X", "\x18", kbCtrlX},
    {"Ctrl-Z", "\x1a", kbCtrlZ},
    {"Alt-X", "\x1bx", kbAltX},
    {"Alt-Shift-X", "\x1bX", kbAltX},
    {"Alt-1",
     "\x1b"
     "1",
     kbAlt1},
    {"Alt-9",
     "\x1b"
     "9",
     kbAlt9},
    {"Alt-0",
     "\x1b"
     "0",
     kbAlt0},
    {"Alt-X meta", "\xf8", kbAltX},
    {"Alt-1 meta", "\xb1", kbAlt1},
    {"Alt-X CSI u", "\x1b[120;3u", kbAltX},
    {"Alt-1 CSI u", "\x1b[49;3u", kbAlt1},
    {"Ctrl-C CSI u", "\x1b[99;5u", kbCtrlC},
    {"Esc CSI u", "\x1b[27u", kbEsc},
    {"Alt-X modifyOtherKeys", "\x1b[27;3;120~", kbAltX},
    {"a", "a", 0x1E61},
    {"Z", "Z", 0x2C5A},
    {"1", "1", 0x0231},
    {"space", " ", kbSpace},
    {"slash", "/", 0x352F},
    {"keypad 7", "\x1bOw", 0x0837},
};

TEST(KeyDecoder, EveryFormOfAKeyGivesItsClassicCode) {
    for (const KeyCase& c : keyCases) {
        const std::vector<TEvent> events = DecodeAll(c.bytes);
        // Exactly one event is required before the first is read: a sequence taken apart into Esc
        // and letters would give several, and a dropped one none.
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0].what, evKeyDown) << c.name;
        EXPECT_EQ(events[0].keyDown.keyCode, c.code)
            << c.name << ": got 0x" << std::hex << events[0].keyDown.keyCode;
    }
}

TEST(KeyDecoder, ModifiedKeysReportTheirShiftState) {
    // The 3 in this sequence is one plus a bit mask in which 2 is Alt. The next two lines get the
    // same kind of state from an Esc prefix and from the control byte itself.
    EXPECT_EQ(DecodeAll("\x1b[1;3R")[0].keyDown.controlKeyState, kbAltShift);
    EXPECT_EQ(DecodeAll("\x1bx")[0].keyDown.controlKeyState, kbAltShift);
    EXPECT_EQ(DecodeAll("\x03")[0].keyDown.controlKeyState, kbCtrlShift);
    // Alt with an arrow has no classic code: the plain arrow with the Alt state.
    const TEvent altUp = DecodeAll("\x1b[1;3A")[0];
    EXPECT_EQ(altUp.keyDown.keyCode, kbUp);
    EXPECT_EQ(altUp.keyDown.controlKeyState, kbAltShift);
}

TEST(KeyDecoder, LoneEscIsDecidedOnlyAfterTheEscapeDelay) {
    KeyDecoder d(50);
    d.Feed("\x1b", 1000);
    TEvent ev;
    EXPECT_FALSE(d.Next(ev, 1000));
    // The result is the time left until the pending Esc is decided: fed at 1000 with a delay of
    // 50, it is due at 1050, so 50 ms remain now and 1 ms at 1049. At 1050 itself the key is
    // delivered.
    EXPECT_EQ(d.TimeoutMs(1000), 50);
    EXPECT_FALSE(d.Next(ev, 1049));
    EXPECT_EQ(d.TimeoutMs(1049), 1);
    ASSERT_TRUE(d.Next(ev, 1050));
    EXPECT_EQ(ev.keyDown.keyCode, kbEsc);
    // With nothing pending the answer is -1, which poll takes as a wait without limit.
    EXPECT_EQ(d.TimeoutMs(1050), -1);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
    KeyDecoder d(50);
    TEvent ev;
    d.Feed("\x1b", 0);
    EXPECT_FALSE(d.Next(ev, 10));
    // These bytes move the deadline from 50 to 70, so the question at 60 comes too early to give
    // up on the sequence, and the last part at 65 is still in time.
    d.Feed("[1;", 20);
    EXPECT_FALSE(d.Next(ev, 60)); // the delay counts from the last byte, not the first
    d.Feed("3R", 65);
    ASSERT_TRUE(d.Next(ev, 65));
    EXPECT_EQ(ev.keyDown.keyCode, kbAltF3);
    // Long after the delay nothing more comes out, so no part of the sequence was left behind as a
    // key of its own.
    EXPECT_FALSE(d.Next(ev, 500));
}

TEST(KeyDecoder, EscFollowedLateByALetterIsEscThenTheLetter) {
    KeyDecoder d(25);
    TEvent ev;
    d.Feed("\x1b", 0);
    // At 30 the delay of 25 has passed and Esc is delivered. The x that follows at 40 is therefore
    // a plain x, whereas the same two bytes in one read are Alt-X.
    ASSERT_TRUE(d.Next(ev, 30));
    EXPECT_EQ(ev.keyDown.keyCode, kbEsc);
    d.Feed("x", 40);
    ASSERT_TRUE(d.Next(ev, 40));
    EXPECT_EQ(ev.keyDown.keyCode, 0x2D78);
}

TEST(KeyDecoder, BurstsAndBrokenSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<TKeyCode> codes;
    };
    // An Esc directly before a control byte is a key of its own, but once a CSI has begun, a
    // control byte discards the sequence and only that byte counts. A lone 0xC3 is 0x80 plus 'C',
    // hence Alt-C, while 0xA0 is 0x80 plus a space and matches no letter. The NUL row gives its
    // length because a plain literal would end at the NUL.
    const std::vector<Case> cases = {
        {"keys in one read", "\x1bOR\x1b[A\rq", {kbF3, kbUp, kbEnter, 0x1071}},
        {"double Esc", "\x1b\x1b", {kbEsc, kbEsc}},
        {"Esc before a control byte", "\x1b\x03", {kbEsc, kbCtrlC}},
        {"unfinished CSI is dropped", "\x1b[1;", {}},
        {"lone ESC [ is Alt-[", "\x1b[", {0x1A00}},
        {"CSI broken by a control byte", "\x1b[1\x03", {kbCtrlC}},
        {"unknown CSI final ignored",
         "\x1b[5n"
         "a",
         {0x1E61}},
        {"focus reports ignored", "\x1b[I\x1b[O", {}},
        {"NUL ignored", std::string("\0a", 2), {0x1E61}},
        {"UTF-8 lead left alone is an 8-bit meta key", "\xc3", {kbAltC}},
        {"stray byte that is no meta letter is dropped",
         "\xa0"
         "a",
         {0x1E61}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodesOf(DecodeAll(c.bytes)), c.codes) << c.name;
    }
}

TEST(KeyDecoder, Utf8CharactersArriveAsOneKeyWithTheirText) {
    struct Case {
        std::string bytes;
        std::vector<std::string> texts;
    };
    // The last three rows have the shape of UTF-8 but must not arrive as text: C2 85 is U+0085, ED
    // A0 80 is U+D800, and E0 80 AF spells U+002F in three bytes where only one is allowed.
    const std::vector<Case> cases = {
        {"\xc3\xa9", {"\xc3\xa9"}},                             // é
        {"\xe2\x82\xac", {"\xe2\x82\xac"}},                     // €
        {"\xf0\x9f\x98\x80", {"\xf0\x9f\x98\x80"}},             // an emoji
        {"\xd0\x96\xe4\xb8\xad", {"\xd0\x96", "\xe4\xb8\xad"}}, // Ж then 中
        {"\xc2\x85", {}},                                       // a C1 control: dropped
        {"\xed\xa0\x80", {}},                                   // a surrogate: dropped
        {"\xe0\x80\xaf", {}},                                   // an overlong '/': dropped
    };
    for (const Case& c : cases) {
        const std::vector<TEvent> events = DecodeAll(c.bytes);
        std::vector<std::string> texts;
        for (const TEvent& e : events) {
            if (e.keyDown.textLength > 0) {
                texts.emplace_back(e.keyDown.text, e.keyDown.textLength);
                // For é the character code is 0xC3, the first of its two bytes, so the whole
                // character has to be taken from the text field.
                EXPECT_EQ(e.keyDown.charCode(), static_cast<unsigned char>(e.keyDown.text[0]));
                EXPECT_EQ(e.keyDown.scanCode(), 0);
            }
        }
        EXPECT_EQ(texts, c.texts) << c.bytes;
    }
}

TEST(KeyDecoder, Utf8SplitAcrossReadsWaitsForTheRest) {
    KeyDecoder d(25);
    TEvent ev;
    d.Feed("\xe2\x82", 0);
    // 0xE2 announces three bytes and only two are there, so the decoder has to wait. Decided too
    // soon, the lead byte would be taken for a meta key, as a lone 0xC3 is.
    EXPECT_FALSE(d.Next(ev, 5));
    d.Feed("\xac", 10);
    ASSERT_TRUE(d.Next(ev, 10));
    EXPECT_EQ(std::string(ev.keyDown.text, ev.keyDown.textLength), "\xe2\x82\xac");
}

struct MouseCase {
    const char* name;
    std::string bytes;
    std::uint16_t what;
    // Counted from 0, while terminals count from 1: column 10, row 5 is {9, 4}.
    TPoint where;
    std::uint8_t buttons;
    std::uint8_t wheel;
};

TEST(KeyDecoder, MouseReportsBecomeMouseEvents) {
    // X10 reports add 32 to each value: '*' is 42, so column 10, and '%' is 37, so row 5. The
    // button byte 'a' is 97, and 97 - 32 = 65 is the same wheel-down code as in the SGR form. 0xC8
    // could start a UTF-8 character elsewhere, but here it is the number 200, so column 168, or
    // 167 from zero.
    const std::vector<MouseCase> cases = {
        {"SGR left press", "\x1b[<0;10;5M", evMouseDown, {9, 4}, mbLeftButton, 0},
        {"SGR right press", "\x1b[<2;1;1M", evMouseDown, {0, 0}, mbRightButton, 0},
        {"SGR middle press", "\x1b[<1;3;3M", evMouseDown, {2, 2}, mbMiddleButton, 0},
        {"SGR far column", "\x1b[<0;300;40M", evMouseDown, {299, 39}, mbLeftButton, 0},
        {"SGR wheel up", "\x1b[<64;7;8M", evMouseWheel, {6, 7}, 0, mwUp},
        {"SGR wheel down", "\x1b[<65;7;8M", evMouseWheel, {6, 7}, 0, mwDown},
        {"X10 left press", "\x1b[M !!", evMouseDown, {0, 0}, mbLeftButton, 0},
        {"X10 at 10,5", "\x1b[M *%", evMouseDown, {9, 4}, mbLeftButton, 0},
        {"X10 wheel down", "\x1b[Ma*%", evMouseWheel, {9, 4}, 0, mwDown},
        {"X10 high column byte", "\x1b[M \xc8!", evMouseDown, {167, 0}, mbLeftButton, 0},
    };
    for (const MouseCase& c : cases) {
        const std::vector<TEvent> events = DecodeAll(c.bytes);
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0].what, c.what) << c.name;
        EXPECT_EQ(events[0].mouse.where, c.where) << c.name;
        EXPECT_EQ(events[0].mouse.buttons, c.buttons) << c.name;
        EXPECT_EQ(events[0].mouse.wheel, c.wheel) << c.name;
    }
}

TEST(KeyDecoder, DragKeepsTheButtonUntilRelease) {
    struct Step {
        std::string bytes;
        std::uint16_t what;
        std::uint8_t buttons;
    };
    // In the legacy form '@' is 64, less 32 leaves 32: motion with button 0 held. '#' leaves 3, a
    // release that does not say which button it was.
    for (const std::vector<Step>& steps : {
             // SGR: press, drag (32 + button), release with 'm'
             std::vector<Step>{{"\x1b[<0;5;5M", evMouseDown, mbLeftButton},
                               {"\x1b[<32;6;5M", evMouseMove, mbLeftButton},
                               {"\x1b[<0;6;5m", evMouseUp, 0}},
             // legacy: press, drag, release as button 3
             std::vector<Step>{{"\x1b[M %%", evMouseDown, mbLeftButton},
                               {"\x1b[M@&%", evMouseMove, mbLeftButton},
                               {"\x1b[M#&%", evMouseUp, 0}},
         }) {
        // One decoder serves all steps of a sequence, because the button held is remembered from
        // one report to the next; a new one for each sequence keeps the two forms apart.
        KeyDecoder d;
        for (const Step& s : steps) {
            d.Feed(s.bytes, 0);
            TEvent ev;
            ASSERT_TRUE(d.Next(ev, 0)) << s.bytes;
            EXPECT_EQ(ev.what, s.what) << s.bytes;
            EXPECT_EQ(ev.mouse.buttons, s.buttons) << s.bytes;
        }
    }
}

TEST(KeyDecoder, SecondQuickPressAtTheSamePlaceIsADoubleClick) {
    KeyDecoder d;
    TEvent ev;
    auto press = [&](const char* bytes, std::int64_t t) {
        d.Feed(bytes, t);
        EXPECT_TRUE(d.Next(ev, t));
        // The release is reported at 1;1, away from the press, so it is the places of the presses
        // that decide a double click.
        d.Feed("\x1b[<0;1;1m", t);
        // A separate event keeps the release from overwriting the press whose flag is returned.
        TEvent up;
        EXPECT_TRUE(d.Next(up, t));
        return ev.mouse.doubleClick;
    };
    // The second press comes 200 ms after the first and completes a pair. The third is only 100 ms
    // later, but that pair is used up. The fourth follows after 1700 ms, which is too long, and
    // the fifth is quick again but one column to the right.
    EXPECT_FALSE(press("\x1b[<0;4;4M", 0));
    EXPECT_TRUE(press("\x1b[<0;4;4M", 200));
    EXPECT_FALSE(press("\x1b[<0;4;4M", 300)); // a third press starts afresh
    EXPECT_FALSE(press("\x1b[<0;4;4M", 2000));
    EXPECT_FALSE(press("\x1b[<0;5;4M", 2100)); // elsewhere
}

TEST(KeyDecoder, PastedLineBreaksNeverActAsEnter) {
    // Within the paste, CR LF together give one blank, and so does a CR or LF alone. A tab gives a
    // blank too, but without the line-break mark, and the Esc and Ctrl-C bytes vanish.
    const std::vector<TEvent> events = DecodeAll("\x1b[200~ab\r\ncd\ne\rf\tg\x1b\x03\x1b[201~\r");
    std::string text;
    std::string breaks; // which blanks stand for a line break, so that a window may split there
    // The last event is the Enter typed after the paste and is checked separately. Adding 1 to i,
    // instead of subtracting 1 from the size, keeps the bound from wrapping round when there are
    // no events.
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        EXPECT_NE(events[i].keyDown.keyCode, kbEnter);
        text += static_cast<char>(events[i].keyDown.charCode());
        breaks += (events[i].keyDown.controlKeyState & kbPastedBreak) != 0 ? '^' : '.';
    }
    EXPECT_EQ(text, "ab cd e f g");
    EXPECT_EQ(breaks, "..^..^.^...");
    EXPECT_EQ(events.back().keyDown.keyCode, kbEnter); // after the paste, Enter is Enter again
}

TEST(KeyDecoder, PasteEndSplitAcrossReads) {
    KeyDecoder d;
    TEvent ev;
    d.Feed("\x1b[200~x\x1b[2", 0);
    ASSERT_TRUE(d.Next(ev, 0));
    EXPECT_EQ(ev.keyDown.keyCode, 0x2D78);
    // The tail could be the start of the end marker, so it is held back: it neither comes out as
    // text nor ends the paste.
    EXPECT_FALSE(d.Next(ev, 1));
    EXPECT_TRUE(d.InPaste());
    // These bytes complete the marker, and the CR in the same read already lies outside the paste,
    // so it is a real Enter and not a blank.
    d.Feed("01~\r", 2);
    ASSERT_TRUE(d.Next(ev, 2));
    EXPECT_EQ(ev.keyDown.keyCode, kbEnter);
    EXPECT_FALSE(d.InPaste());
}

TEST(KeyDecoder, PasteWithoutEndMarkerClosesAfterAPause) {
    KeyDecoder d;
    TEvent ev;
    d.Feed("\x1b[200~x", 0);
    ASSERT_TRUE(d.Next(ev, 0));
    // The CR arrives more than pasteIdleMs after the x, so the paste counts as over. Without this
    // limit a lost end marker would leave later Enter keys as blanks.
    d.Feed("\r", KeyDecoder::pasteIdleMs + 10);
    ASSERT_TRUE(d.Next(ev, KeyDecoder::pasteIdleMs + 10));
    EXPECT_EQ(ev.keyDown.keyCode, kbEnter);
}

// Serves a fixed string in pieces no larger than the caller's buffer, then returns 0 on every
// further read, which is the sign that nothing more is ready.
class StringSource : public ByteSource {
public:
    explicit StringSource(std::string s) : data_(std::move(s)) {}
    std::size_t Read(char* buffer, std::size_t capacity) override {
        // pos_ never passes the end of the string, so the subtraction cannot wrap and copy always
        // gets a valid start.
        const std::size_t n = std::min(capacity, data_.size() - pos_);
        data_.copy(buffer, n, pos_);
        pos_ += n;
        return n;
    }

private:
    std::string data_;
    std::size_t pos_ = 0;
};

TEST(KeyDecoder, ReadsEverythingASourceHasReady) {
    std::string big;
    // That makes 9000 bytes, and a single ReadFrom must take them all, however many reads it
    // needs. A sequence cut at the end of one read must still count as one key.
    for (int i = 0; i < 3000; ++i) {
        big += "\x1b[A";
    }
    StringSource src(big);
    KeyDecoder d;
    EXPECT_EQ(d.ReadFrom(src, 0), big.size());
    int ups = 0;
    TEvent ev;
    while (d.Next(ev, 0)) {
        // The comparison adds 1 or 0, so an arrow that was lost or decoded as something else makes
        // the total fall short.
        ups += ev.keyDown.keyCode == kbUp;
    }
    EXPECT_EQ(ups, 3000);
}

} // namespace
} // namespace tv
