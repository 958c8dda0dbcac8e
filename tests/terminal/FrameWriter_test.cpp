#include "tv/terminal/FrameWriter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace tv {
namespace {

// An ANSI terminal with 256 colours, as terminfo describes xterm's.
TerminalCaps AnsiTerminal() {
    TerminalCaps caps;
    caps.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
    caps.clear = "\x1b[H\x1b[2J";
    caps.attributesOff = "\x1b[m";
    caps.bold = "\x1b[1m";
    caps.reverse = "\x1b[7m";
    caps.underline = "\x1b[4m";
    caps.originalColors = "\x1b[39;49m";
    caps.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    caps.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    caps.cursorHidden = "\x1b[?25l";
    caps.cursorNormal = "\x1b[?25h";
    caps.colors = 256;
    caps.pairs = 256;
    caps.autoMargins = true;
    caps.marginGlitch = true;
    return caps;
}

class FrameWriterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }

    // Shows a blank screen first, so that each test sees only the frame it makes.
    std::string Next(FrameWriter& writer, TScreenBuffer& screen, TPoint cursor = {0, 0},
                     bool visible = false) {
        std::string bytes(writer.Frame(screen, screen.size(), false, cursor, visible));
        screen.ForgetChanges();
        return bytes;
    }
};

TEST_F(FrameWriterTest, OnlyChangedCellsAreWrittenAndAttributesSetWhereTheyChange) {
    FrameWriter writer(AnsiTerminal(), OutputCharset::Utf8);
    TScreenBuffer screen({20, 4});
    Next(writer, screen);
    EXPECT_EQ(Next(writer, screen), ""); // nothing changed, nothing written

    // A run of cells in one colour takes one colour change; a gap of unchanged cells takes a
    // cursor move and no colour change; going back to the default colours takes one.
    for (int x : {2, 3, 4, 8}) {
        screen.at(x, 1) = {U'a', 0, 0x1E, 1}; // yellow on blue
    }
    screen.at(9, 1) = {U'b', 0, 0x07, 1};
    screen.at(10, 1) = {U'c', 0, 0x07, 1};
    EXPECT_EQ(Next(writer, screen), "\x1b[2;3H\x1b[93m\x1b[44maaa\x1b[2;9Ha\x1b[39;49mbc");
    EXPECT_EQ(writer.CellsDrawn(), 6);

    // A style taken off resets the attributes, then sets what stays.
    screen.at(0, 2) = {U'x', 0, 0x07, 1, csBold | csUnderline, 0x07};
    screen.at(1, 2) = {U'y', 0, 0x07, 1, csBold, 0x07};
    EXPECT_EQ(Next(writer, screen), "\x1b[3;1H\x1b[1m\x1b[4mx\x1b[m\x1b[1my");
}

TEST_F(FrameWriterTest, TheCursorIsShownMovedAndHiddenOnlyWhenThatChanges) {
    FrameWriter writer(AnsiTerminal(), OutputCharset::Utf8);
    TScreenBuffer screen({20, 4});
    Next(writer, screen, {5, 2}, true);
    EXPECT_EQ(Next(writer, screen, {5, 2}, true), "");
    screen.at(0, 0).ch = U'q';
    EXPECT_EQ(Next(writer, screen, {5, 2}, true), "\x1b[1;1Hq\x1b[3;6H");
    EXPECT_EQ(Next(writer, screen, {6, 2}, true), "\x1b[3;7H");
    EXPECT_EQ(Next(writer, screen, {6, 2}, false), "\x1b[?25l");
    EXPECT_EQ(Next(writer, screen, {25, 2}, true), ""); // outside the screen: stays hidden
}

TEST_F(FrameWriterTest, WideCharactersAndTheLastColumn) {
    FrameWriter writer(AnsiTerminal(), OutputCharset::Utf8);
    TScreenBuffer screen({6, 2});
    Next(writer, screen);
    // A wide character in its two cells goes out once and moves the cursor two columns.
    screen.at(0, 0) = {U'日', 0, 0x07, 2};
    screen.at(1, 0) = {0, 0, 0x07, 0};
    screen.at(2, 0).ch = U'z';
    EXPECT_EQ(Next(writer, screen), "\x1b[1;1H日z");
    EXPECT_EQ(writer.CellsDrawn(), 2);
    // A change in its right half writes the whole character again.
    screen.at(1, 0).attr = 0x07;
    screen.at(1, 0).mark = 0x301;
    EXPECT_EQ(Next(writer, screen), "\x1b[1;1H日");
    // One that would straddle the last column is a blank there.
    screen.at(5, 1) = {U'日', 0, 0x07, 2};
    EXPECT_EQ(Next(writer, screen), "\x1b[2;6H ");
    // After the last column the cursor's place is unknown, so the next cell moves it again,
    // even one column on.
    screen.at(5, 0).ch = U'e';
    screen.at(0, 1).ch = U'f';
    EXPECT_EQ(Next(writer, screen), "\x1b[1;6He\x1b[2;1Hf");
}

TEST_F(FrameWriterTest, TheBottomRightCellNeverScrollsTheScreen) {
    TerminalCaps caps = AnsiTerminal();
    caps.marginGlitch = false; // writing the last column wraps at once
    caps.marginsOff = "\x1b[?7l";
    caps.marginsOn = "\x1b[?7h";
    FrameWriter writer(caps, OutputCharset::Utf8);
    TScreenBuffer screen({4, 2});
    Next(writer, screen);
    screen.at(3, 1).ch = U'r';
    EXPECT_EQ(Next(writer, screen), "\x1b[2;4H\x1b[?7lr\x1b[?7h");

    caps.marginsOff.clear();
    FrameWriter plain(caps, OutputCharset::Utf8);
    TScreenBuffer other({4, 2});
    Next(plain, other);
    other.at(3, 1).ch = U'r';
    other.at(0, 0).ch = U's';
    EXPECT_EQ(Next(plain, other), "\x1b[1;1Hs"); // left out rather than scroll
}

TEST_F(FrameWriterTest, AfterForgettingEverythingIsClearedAndPaintedInASynchronizedUpdate) {
    TerminalCaps caps = AnsiTerminal();
    caps.synchronized = true;
    FrameWriter writer(caps, OutputCharset::Utf8);
    TScreenBuffer screen({3, 2});
    const std::string first = Next(writer, screen);
    EXPECT_EQ(first, std::string(synchronizedBegin) + "\x1b[m\x1b[39;49m\x1b[H\x1b[2J\x1b[1;1H   " +
                         "\x1b[2;1H   \x1b[?25l" + std::string(synchronizedEnd));
    EXPECT_EQ(Next(writer, screen), "");
    writer.Forget();
    EXPECT_EQ(Next(writer, screen), first);
}

TEST_F(FrameWriterTest, WithoutUtf8FramesUseTheLineDrawingSet) {
    TerminalCaps caps = AnsiTerminal();
    caps.lineDrawingOn = "\x0e";
    caps.lineDrawingOff = "\x0f";
    caps.lineDrawingMap = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"; // a vt100's
    FrameWriter writer(caps, OutputCharset::Ascii);
    TScreenBuffer screen({8, 1});
    Next(writer, screen);
    const char32_t text[] = {U'┌', U'─', U'■', U'é', U'┐'};
    for (int x = 0; x < 5; ++x) {
        screen.at(x, 0).ch = text[x];
    }
    EXPECT_EQ(Next(writer, screen), "\x1b[1;1H\x0elq\x0f#?\x0ek\x0f");
}

TEST(TerminalSynchronizes, WhereTerminfoOrTheTypeSaysSo) {
    EXPECT_TRUE(TerminalSynchronizes("xterm-256color", true));
    for (const char* term : {"tmux-256color", "tmux", "xterm-kitty", "foot", "wezterm"}) {
        EXPECT_TRUE(TerminalSynchronizes(term, false)) << term;
    }
    for (const char* term : {"linux", "vt100", "vt220", "screen-256color", "xterm-256color", ""}) {
        EXPECT_FALSE(TerminalSynchronizes(term, false)) << term;
    }
    EXPECT_EQ(WithoutPadding("\x1b[H\x1b[J$<50>"), "\x1b[H\x1b[J");
}

} // namespace
} // namespace tv
