#include "tv/terminal/NcursesBackend.h"

#include "support/Pty.h"
#include "tv/terminal/TerminalCaps.h"
#include "tv/terminal/TerminalModes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace tv {
namespace {

using support::Pty;

// A terminal type, whether the backend sends it UTF-8 (in a UTF-8 locale) and whether it wraps
// frames in synchronized updates.
struct Terminal {
    const char* term;
    bool utf8;
    bool synchronized;
};

const Terminal terminals[] = {
    {"xterm-256color", true, false},  {"tmux-256color", true, true},
    {"screen-256color", true, false}, {"linux", true, false},
    {"vt100", false, false},
};

class NcursesBackendTest : public ::testing::TestWithParam<Terminal> {
protected:
    void SetUp() override {
        setenv("TERM", GetParam().term, 1);
        setenv("LC_ALL", "C.UTF-8", 1);
    }
    void TearDown() override { unsetenv("LC_ALL"); }
};

bool Cooked(int fd) {
    // Zeroed, so a failed tcgetattr counts as not cooked.
    termios t{};
    tcgetattr(fd, &t);
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG);
}

TEST_P(NcursesBackendTest, DrawsBoxCharactersAsUtf8AndOnlyWhatChanged) {
    Pty pty(20, 5);
    NcursesBackend backend({pty.Slave(), pty.Slave(), 25});
    const std::string start = pty.Drain();
    EXPECT_NE(start.find(terminalModesOn), std::string::npos);
    ASSERT_EQ(backend.ScreenSize(), (TPoint{20, 5}));

    TScreenBuffer screen({20, 5});
    const std::u32string frame = U"┌──┐╔═╗░▒▓■↑";
    for (std::size_t i = 0; i < frame.size(); ++i) {
        screen.at(static_cast<int>(i), 1) = {frame[i], 0, 0x1F, 1};
    }
    screen.at(0, 2) = {U'\x1b', 0, 0x07, 1}; // a control character must not go out raw
    backend.Flush(screen, {0, 0}, false);
    EXPECT_EQ(backend.CellsDrawnLastFlush(), 20 * 5); // the first frame is drawn whole
    const std::string drawn = pty.Drain();
    if (GetParam().utf8) {
        EXPECT_NE(drawn.find("┌──┐╔═╗░▒▓■↑"), std::string::npos) << drawn;
        EXPECT_EQ(drawn.find("\x1b(0"), std::string::npos); // no alternate character set
        EXPECT_EQ(drawn.find('\x0e'), std::string::npos);
        EXPECT_NE(drawn.find("␛"), std::string::npos);
    } else {
        // The terminal's line-drawing set after SO; what it lacks (the block, the arrow) and
        // the control character as ASCII.
        EXPECT_NE(drawn.find("\x0elqqklqkaaa"), std::string::npos) << drawn;
        EXPECT_NE(drawn.find("aaa\x0f#^"), std::string::npos) << drawn;
        EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    }
    EXPECT_EQ(drawn.find("\x1b\x1b"), std::string::npos);
    // A frame is one synchronized update where the terminal takes them, and never elsewhere.
    EXPECT_EQ(drawn.find(synchronizedBegin) != std::string::npos, GetParam().synchronized);
    if (GetParam().synchronized) {
        EXPECT_TRUE(drawn.ends_with(synchronizedEnd)) << drawn;
    }

    // Nothing changed: nothing is written. ncurses would hide a redraw of the same cells, so
    // the backend's own count tells whether it compared with what it showed.
    backend.Flush(screen, {0, 0}, false);
    EXPECT_EQ(backend.CellsDrawnLastFlush(), 0);
    EXPECT_EQ(pty.Drain(), "");

    screen.at(10, 3).ch = U'X';
    backend.Flush(screen, {0, 0}, false);
    EXPECT_EQ(backend.CellsDrawnLastFlush(), 1);
    const std::string update = pty.Drain();
    // One cell in the attributes already set: the cursor moved to it and the letter.
    std::string want = "\x1b[4;11HX";
    if (GetParam().synchronized) {
        want = std::string(synchronizedBegin) + want + std::string(synchronizedEnd);
    }
    EXPECT_EQ(update, want);

    // As the program flushes: the marks are forgotten after each flush, and every row written
    // since is drawn.
    screen.ForgetChanges();
    screen.at(3, 0).ch = U'Y';
    screen.at(18, 4).ch = U'Z';
    backend.Flush(screen, {0, 0}, false);
    EXPECT_EQ(backend.CellsDrawnLastFlush(), 2);
    const std::string marked = pty.Drain();
    EXPECT_NE(marked.find('Y'), std::string::npos) << marked;
    EXPECT_NE(marked.find('Z'), std::string::npos) << marked;
    EXPECT_EQ(marked.find('X'), std::string::npos) << marked;

    // Rows without a mark are not even compared: a change whose mark was forgotten stays
    // unseen, which is what spares an idle frame the walk over the whole screen.
    screen.ForgetChanges();
    screen.at(7, 2).ch = U'W';
    screen.ForgetChanges();
    backend.Flush(screen, {0, 0}, false);
    EXPECT_EQ(backend.CellsDrawnLastFlush(), 0);
    EXPECT_EQ(pty.Drain(), "");
}

TEST_P(NcursesBackendTest, DecodesKeysTypedOnTheTerminal) {
    Pty pty(80, 25);
    NcursesBackend backend({pty.Slave(), pty.Slave(), 25});
    pty.Drain();
    // Ctrl-C and Ctrl-Z must arrive as keys, not as signals; Ctrl-S not as flow control.
    pty.Type("\x1b[1;3R\x1b[15;5~\x03\x1a\x13\r");
    std::vector<TKeyCode> codes;
    TEvent ev;
    // At most 50 waits of 20 ms, so a lost key gives a short list and not a hang.
    for (int tries = 0; tries < 50 && codes.size() < 6; ++tries) {
        pollfd p{backend.InputFd(), POLLIN, 20};
        poll(&p, 1, 20);
        // One read can bring several keys, and poll sees only bytes that are still unread, so all
        // events are taken before the next wait.
        while (backend.PollEvent(ev)) {
            codes.push_back(ev.keyDown.keyCode);
        }
    }
    EXPECT_EQ(codes,
              (std::vector<TKeyCode>{kbAltF3, kbCtrlF5, kbCtrlC, kbCtrlZ, kbCtrlS, kbEnter}));
}

TEST_P(NcursesBackendTest, TakesTheNewSizeAfterSigwinch) {
    Pty pty(80, 25);
    NcursesBackend backend({pty.Slave(), pty.Slave(), 25});
    EXPECT_FALSE(backend.TakeResize());
    pty.Resize(100, 30);
    std::raise(SIGWINCH); // the kernel signals only a terminal's own session
    // The signal must make this descriptor readable, so that a loop waiting in poll wakes up.
    pollfd p{backend.WakeFd(), POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 1000), 1);
    EXPECT_TRUE(backend.TakeResize());
    EXPECT_EQ(backend.ScreenSize(), (TPoint{100, 30}));
    // One change is reported once.
    EXPECT_FALSE(backend.TakeResize());
}

TEST_P(NcursesBackendTest, SuspendHandsTheTerminalBackAndResumeTakesIt) {
    Pty pty(40, 10);
    {
        // The inner block ends the backend's life before the last two checks, while pty is still
        // open.
        NcursesBackend backend({pty.Slave(), pty.Slave(), 25});
        TScreenBuffer screen({40, 10});
        screen.at(5, 5).ch = U'Q';
        backend.Flush(screen, {0, 0}, false);
        pty.Drain();
        EXPECT_FALSE(Cooked(pty.Slave()));

        backend.Suspend();
        // Two things are given back: the line settings in the kernel and, by terminalModesOff, the
        // modes of the terminal itself.
        EXPECT_TRUE(Cooked(pty.Slave()));
        EXPECT_NE(pty.Drain().find(terminalModesOff), std::string::npos);

        backend.Resume();
        EXPECT_FALSE(Cooked(pty.Slave()));
        // The screen is the same as at the first flush, so Q can appear only if Resume made the
        // backend forget what was drawn.
        backend.Flush(screen, {0, 0}, false);
        const std::string repaint = pty.Drain();
        EXPECT_NE(repaint.find(terminalModesOn), std::string::npos);
        EXPECT_NE(repaint.find('Q'), std::string::npos); // all of it drawn again
    }
    EXPECT_TRUE(Cooked(pty.Slave()));
    // Everything earlier has been drained, so this comes from the destructor.
    EXPECT_NE(pty.Drain().find(terminalModesOff), std::string::npos);
}

TEST_P(NcursesBackendTest, FatalSignalRestoresTheTerminal) {
    for (const int sig : {SIGSEGV, SIGABRT, SIGTERM}) {
        Pty pty(80, 25);
        // The signal has to kill a process, so the backend lives in a child.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            NcursesBackend backend({pty.Slave(), pty.Slave(), 25});
            std::raise(sig);
            // Reached only if the signal did not kill the child; WIFSIGNALED is then false and the
            // test fails.
            _exit(0);
        }
        // Drained before waitpid: a child blocked on a full terminal buffer would never end.
        const std::string output = pty.Drain(500);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << sig;
        // The terminal is restored, but the signal must still be the cause of death and not be
        // swallowed.
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_TRUE(Cooked(pty.Slave())) << sig;
        const std::size_t on = output.find(terminalModesOn);
        ASSERT_NE(on, std::string::npos);
        // Searched from the switching on, so that the switching off must come after it.
        EXPECT_NE(output.find(terminalModesOff, on), std::string::npos) << sig;
    }
}

TEST_P(NcursesBackendTest, ExitWithoutDestructorRestoresTheTerminal) {
    Pty pty(80, 25);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only the pointer is static, so std::exit does not destroy the backend. The restoring
        // must come from something that runs at exit.
        static NcursesBackend* leaked = new NcursesBackend({pty.Slave(), pty.Slave(), 25});
        (void)leaked;
        std::exit(3);
    }
    const std::string output = pty.Drain(500);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_TRUE(Cooked(pty.Slave()));
    EXPECT_NE(output.find(terminalModesOff), std::string::npos);
}

// Fills the screen with `letter` in changing colours, so a frame is large, and writes `mark` at
// the start of the top row.
void Paint(TScreenBuffer& screen, char32_t letter, std::u32string_view mark) {
    for (int y = 0; y < screen.size().y; ++y) {
        for (int x = 0; x < screen.size().x; ++x) {
            screen.at(x, y) = {letter, 0, static_cast<TColorAttr>(0x10 + (x + y) % 0x60), 1};
        }
    }
    for (std::size_t i = 0; i < mark.size(); ++i) {
        screen.at(static_cast<int>(i), 0) = {mark[i], 0, 0x07, 1};
    }
}

// A terminal whose reader stops reading: flushing never blocks, the rest of the frame is held,
// and a frame that comes while the terminal takes nothing replaces it. Once the terminal reads
// again the newest frame arrives whole, after a cancel of the sequence the dropped bytes cut;
// a frame that came between is never sent. The descriptors shared with the shell stay blocking.
TEST_P(NcursesBackendTest, AStalledTerminalHoldsTheFrameAndTheNewestReplacesIt) {
    Pty pty(200, 60);
    NcursesBackend backend({pty.Slave(), pty.Slave(), 25});
    pty.Drain();
    TScreenBuffer screen({200, 60});
    for (int i = 0; i < 20 && backend.HeldOutputFd() < 0; ++i) {
        Paint(screen, U'a' + static_cast<char32_t>(i), U"");
        backend.Flush(screen, {0, 0}, false);
        screen.ForgetChanges();
    }
    ASSERT_EQ(backend.HeldOutputFd(), pty.Slave());
    EXPECT_EQ(::fcntl(pty.Slave(), F_GETFL) & O_NONBLOCK, 0);
    // The terminal stops taking output altogether, as after an XOFF. The pty would otherwise
    // make room whenever it moves bytes along, and a frame could find the terminal slow
    // instead of stalled.
    ASSERT_EQ(tcflow(pty.Slave(), TCOOFF), 0);

    Paint(screen, U'y', U"between");
    backend.Flush(screen, {0, 0}, false);
    screen.ForgetChanges();
    Paint(screen, U'z', U"newest");
    backend.Flush(screen, {0, 0}, false);
    screen.ForgetChanges();
    ASSERT_GE(backend.HeldOutputFd(), 0);

    ASSERT_EQ(tcflow(pty.Slave(), TCOON), 0);
    std::string shown;
    for (int i = 0; i < 1000 && backend.HeldOutputFd() >= 0; ++i) {
        shown += pty.Drain(0);
        backend.WriteHeldOutput();
    }
    shown += pty.Drain();
    ASSERT_LT(backend.HeldOutputFd(), 0);
    const std::size_t cancel = shown.rfind('\x18');
    ASSERT_NE(cancel, std::string::npos);
    EXPECT_NE(shown.find("newest", cancel), std::string::npos);
    EXPECT_EQ(shown.find("between"), std::string::npos);

    // The terminal keeps up again: a change goes out at once, as a change.
    screen.at(100, 30).ch = U'Q';
    backend.Flush(screen, {0, 0}, false);
    EXPECT_EQ(backend.CellsDrawnLastFlush(), 1);
    EXPECT_LT(backend.HeldOutputFd(), 0);
    EXPECT_NE(pty.Drain().find('Q'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Terminals, NcursesBackendTest, ::testing::ValuesIn(terminals),
                         [](const auto& info) {
                             std::string name = info.param.term;
                             std::erase(name, '-');
                             return name;
                         });

// A true second argument rules resizing out even for xterm-256color, and an empty terminal name
// counts as one that cannot change.
TEST(TerminalMayResize, OnlyWhereTheWindowCanChange) {
    EXPECT_TRUE(TerminalMayResize("xterm-256color", false));
    EXPECT_TRUE(TerminalMayResize("xterm", false));
    EXPECT_FALSE(TerminalMayResize("xterm-256color", true));
    EXPECT_FALSE(TerminalMayResize("linux", false));
    EXPECT_FALSE(TerminalMayResize("tmux-256color", false));
    EXPECT_FALSE(TerminalMayResize("screen", false));
    EXPECT_FALSE(TerminalMayResize("", false));
}

} // namespace
} // namespace tv
