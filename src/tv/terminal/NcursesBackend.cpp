#include "tv/terminal/NcursesBackend.h"

#include "platform/Clock.h"
#include "platform/WriteAll.h"
#include "tv/terminal/ByteSource.h"
#include "tv/terminal/FrameWriter.h"
#include "tv/terminal/HeldOutput.h"
#include "tv/terminal/KeyDecoder.h"
#include "tv/terminal/OutputCharset.h"
#include "tv/terminal/ResizeSignal.h"
#include "tv/terminal/TerminalCaps.h"
#include "tv/terminal/TerminalModes.h"
#include "tv/terminal/TerminalRestore.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <ncursesw/curses.h>

namespace tv {

namespace {

// The longest SetLineCount blocks while it waits for the window to change.
constexpr int windowSizeWaitMs = 500;

// The locale the user runs in decides, with the terminal type, whether the terminal is sent
// UTF-8 (box drawing as Unicode characters) or ASCII with its line-drawing set.
OutputCharset UseLocale() {
    std::setlocale(LC_ALL, "");
    const OutputCharset charset = OutputCharsetFor(nl_langinfo(CODESET), std::getenv("TERM"));
    if (charset == OutputCharset::Ascii) {
        // So that ncurses, which sets the terminal up, takes it for one without UTF-8 as well.
        std::setlocale(LC_CTYPE, "C");
    }
    return charset;
}

// What raw mode must guarantee beyond ncurses' raw(): no flow control (Ctrl-S, Ctrl-Q are keys),
// CR arrives as CR and all eight bits arrive.
void MakeRaw(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) {
        return;
    }
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO | IEXTEN);
    // A read returns as soon as one byte is there, with no timer between bytes.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
}

// Works on a duplicate so that the fclose in Stop leaves the caller's own descriptor open.
FILE* OpenDuplicate(int fd, const char* mode) {
    const int copy = ::dup(fd);
    if (copy < 0) {
        return nullptr;
    }
    FILE* f = ::fdopen(copy, mode);
    if (f == nullptr) {
        ::close(copy);
    }
    return f;
}

// Cancels whatever sequence the held bytes were cut in, so what follows them means what it says.
constexpr std::string_view cancelSequence = "\x18";

void DropHeld(int fd, HeldOutput& held) {
    if (held.Held()) {
        held.Drop();
        platform::WriteAll(fd, cancelSequence);
    }
}

bool AnyRowChanged(const TScreenBuffer& screen) {
    for (int y = 0; y < screen.size().y; ++y) {
        if (screen.RowChanged(y)) {
            return true;
        }
    }
    return false;
}

} // namespace

struct NcursesBackend::Impl {
    Options options;
    termios saved{};
    FILE* out = nullptr;
    FILE* in = nullptr;
    SCREEN* screen = nullptr;
    TerminalCaps caps;
    std::unique_ptr<FrameWriter> writer;
    std::unique_ptr<ResizeSignal> resize;
    std::unique_ptr<HeldOutput> held;
    bool compareAll = false; // a frame was skipped, so rows may differ without a change mark
    FdByteSource source;
    KeyDecoder decoder;
    int cellsDrawn = 0; // by the last Flush
    bool resizePending = false;
    bool suspended = false;
    std::string leave; // what TerminalRestore writes to hand the terminal back
    std::string take;  // and to take it again after a stop
    std::string plain; // the default attributes and a visible cursor
    OutputCharset charset = OutputCharset::Utf8;

    explicit Impl(Options o) : options(o), source(o.inFd), decoder(o.escapeDelayMs) {}

    void Start();
    void Stop();
    void SetUpScreen();
    void ArmRestore();
    void GiveBack();
    bool MakeRoomForFrame(const TScreenBuffer& screen);
    TPoint TerminalSize() const;
};

void NcursesBackend::Impl::Start() {
    charset = UseLocale();
    if (!::isatty(options.inFd) || tcgetattr(options.inFd, &saved) != 0) {
        throw std::runtime_error("the input is not a terminal");
    }
    out = OpenDuplicate(options.outFd, "w");
    in = OpenDuplicate(options.inFd, "r");
    screen = out && in ? newterm(nullptr, out, in) : nullptr;
    if (screen == nullptr) {
        Stop();
        throw std::runtime_error("cannot start the terminal screen (is TERM set?)");
    }
    set_term(screen);
    SetUpScreen();
    const char* term = std::getenv("TERM");
    caps = ReadTerminalCaps(term != nullptr ? term : "");
    writer = std::make_unique<FrameWriter>(caps, charset);
    held = std::make_unique<HeldOutput>(options.outFd);
    // After newterm, which installs a SIGWINCH handler of its own that ours replaces.
    resize = std::make_unique<ResizeSignal>();
    ArmRestore();
    refresh();
    platform::WriteAll(options.outFd, terminalModesOn);
}

// The sequences are made here, outside any handler; the handlers only write them. Replaces
// ncurses' own SIGTSTP handler, which forgets the mouse modes and is not signal-safe.
void NcursesBackend::Impl::ArmRestore() {
    plain = caps.lineDrawingOff + caps.attributesOff + caps.cursorNormal;
    if (caps.synchronized) {
        plain += synchronizedEnd;
    }
    leave = std::string(terminalModesOff) + plain + caps.leaveScreen + "\r\n";
    take = caps.enterScreen + std::string(terminalModesOn);
    TerminalRestore::Plan plan;
    plan.outFd = options.outFd;
    plan.ttyFd = options.inFd;
    plan.found = saved;
    if (tcgetattr(options.inFd, &plan.taken) != 0) {
        plan.taken = saved;
    }
    plan.leaveSequence = leave;
    plan.takeSequence = take;
    plan.wakeFd = resize->WriteFd();
    TerminalRestore::Arm(plan);
}

void NcursesBackend::Impl::SetUpScreen() {
    raw();
    noecho();
    nonl();
    meta(stdscr, TRUE);
    keypad(stdscr, FALSE); // keys are decoded by KeyDecoder from the raw bytes
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    // Keys are read by our own decoder; ncurses must not poll the terminal for typed-ahead
    // keys when it refreshes (at the start and after a shell).
    typeahead(-1);
    MakeRaw(options.inFd);
    def_prog_mode();
}

// Before ncurses leaves the screen: what our frames set that ncurses does not know of. The
// bottom line is cleared, where the shell goes on, so that on a terminal without an alternate
// screen its prompt does not run into what was drawn there.
void NcursesBackend::Impl::GiveBack() {
    DropHeld(options.outFd, *held);
    std::string bytes = plain;
    if (!caps.cursorAddress.empty()) {
        bytes += WithParameters(caps.cursorAddress, LINES - 1, 0) + caps.clearToEnd;
    }
    platform::WriteAll(options.outFd, bytes);
    platform::WriteAll(options.outFd, terminalModesOff);
}

void NcursesBackend::Impl::Stop() {
    if (screen != nullptr) {
        TerminalRestore::Disarm();
        resize.reset();
        if (!suspended) {
            GiveBack();
            endwin();
        }
        delscreen(screen);
        screen = nullptr;
        tcsetattr(options.inFd, TCSADRAIN, &saved);
    }
    if (out != nullptr) {
        std::fclose(out);
        out = nullptr;
    }
    if (in != nullptr) {
        std::fclose(in);
        in = nullptr;
    }
}

// Asks the kernel, because COLS and LINES keep the old size until ncurses is told of the new one.
// They serve as the fallback when the request fails or reports a zero dimension.
TPoint NcursesBackend::Impl::TerminalSize() const {
    winsize ws{};
    if (::ioctl(options.outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        return {ws.ws_col, ws.ws_row};
    }
    return {COLS, LINES};
}

// Output of an earlier frame is still held. A frame with nothing new waits behind it. While the
// terminal takes bytes, however slowly, a new frame is skipped and drawn after the held ones; a
// terminal that took nothing since the last frame gets the new frame in place of the held one.
bool NcursesBackend::Impl::MakeRoomForFrame(const TScreenBuffer& screen) {
    if (writer->Showing() && !compareAll && !AnyRowChanged(screen)) {
        return false;
    }
    if (held->TakeProgress()) {
        compareAll = true;
        return false;
    }
    held->Drop();
    return true;
}

NcursesBackend::NcursesBackend() : NcursesBackend(Options{}) {}

NcursesBackend::NcursesBackend(Options options) : impl_(std::make_unique<Impl>(options)) {
    impl_->Start();
}

NcursesBackend::~NcursesBackend() {
    impl_->Stop();
}

TPoint NcursesBackend::ScreenSize() const {
    return {COLS, LINES};
}

void NcursesBackend::Flush(const TScreenBuffer& screen, TPoint cursor, bool cursorVisible) {
    Impl& m = *impl_;
    m.cellsDrawn = 0;
    if (m.suspended) {
        return;
    }
    bool cancel = false;
    if (!m.held->Push()) {
        if (!m.MakeRoomForFrame(screen)) {
            return;
        }
        // The held bytes were dropped, perhaps in the middle of a sequence: what the terminal
        // shows, its attributes and its cursor are unknown, so the frame repaints every cell.
        m.writer->Forget();
        cancel = true;
    }
    const std::string_view frame =
        m.writer->Frame(screen, {COLS, LINES}, m.compareAll, cursor, cursorVisible);
    m.compareAll = false;
    m.cellsDrawn = m.writer->CellsDrawn();
    if (cancel) {
        m.held->Send(std::string(cancelSequence) + std::string(frame));
    } else if (!frame.empty()) {
        m.held->Send(frame);
    }
}

int NcursesBackend::HeldOutputFd() const {
    return impl_->suspended ? -1 : impl_->held->WaitFd();
}

void NcursesBackend::WriteHeldOutput() {
    impl_->held->Push();
}

int NcursesBackend::CellsDrawnLastFlush() const {
    return impl_->cellsDrawn;
}

bool NcursesBackend::SetLineCount(int lines) {
    Impl& m = *impl_;
    if (lines == LINES) {
        return true;
    }
    const char* term = std::getenv("TERM");
    const bool multiplexer = std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr;
    if (m.suspended || lines < 1 || !TerminalMayResize(term ? term : "", multiplexer)) {
        return false;
    }
    char request[32];
    std::snprintf(request, sizeof request, windowSizeRequestFormat.data(), lines, COLS);
    // After any held frame, never into the middle of one of its sequences.
    m.held->Send(request);
    // The terminal answers, if at all, by changing the window and sending SIGWINCH.
    pollfd p{m.resize->ReadFd(), POLLIN, 0};
    const std::int64_t deadline = platform::clock().MonotonicMs() + windowSizeWaitMs;
    while (poll(&p, 1,
                static_cast<int>(
                    std::max<std::int64_t>(0, deadline - platform::clock().MonotonicMs()))) < 0 &&
           errno == EINTR) {
    }
    if (m.TerminalSize().y != lines) {
        return false;
    }
    m.resizePending = true;
    return true;
}

void NcursesBackend::Bell() {
    impl_->held->Send("\a");
}

int NcursesBackend::InputFd() const {
    return impl_->options.inFd;
}

bool NcursesBackend::PollEvent(TEvent& ev) {
    Impl& m = *impl_;
    if (m.suspended) {
        return false;
    }
    const std::int64_t now = platform::clock().MonotonicMs();
    m.decoder.ReadFrom(m.source, now);
    if (m.source.Closed()) {
        // The terminal hung up without a SIGHUP reaching us; end as the hang-up would, instead
        // of spinning on a descriptor that is always readable.
        std::raise(SIGHUP);
    }
    return m.decoder.Next(ev, now);
}

int NcursesBackend::PendingInputTimeoutMs() const {
    return impl_->decoder.TimeoutMs(platform::clock().MonotonicMs());
}

bool NcursesBackend::TakeResize() {
    Impl& m = *impl_;
    const ResizeSignal::Drained woken = m.resize->Drain();
    if (m.suspended) {
        return false;
    }
    if (woken.continued) {
        // The terminal was handed to the shell while the program stood still: what it shows
        // now is unknown, so every cell is sent again.
        m.writer->Forget();
    }
    if (!woken.resized && !m.resizePending && !woken.continued) {
        return false;
    }
    m.resizePending = false;
    const TPoint size = m.TerminalSize();
    if (size == TPoint{COLS, LINES} && !woken.resized) {
        // Unchanged size: only a continue asks for the whole screen to be drawn again.
        return woken.continued;
    }
    // Even a window that is back at its old size by the time we look may have been cut or
    // reflowed by the terminal meanwhile.
    if (size != TPoint{COLS, LINES}) {
        resize_term(size.y, size.x);
    }
    // What the terminal shows after a resize is its own business (cut, reflowed or kept): the
    // next frame clears and paints every cell.
    m.writer->Forget();
    return true;
}

int NcursesBackend::WakeFd() const {
    return impl_->resize->ReadFd();
}

void NcursesBackend::Suspend() {
    Impl& m = *impl_;
    if (m.suspended) {
        return;
    }
    TerminalRestore::SetLent(true);
    m.GiveBack();
    endwin();
    m.suspended = true;
}

void NcursesBackend::Resume() {
    Impl& m = *impl_;
    if (!m.suspended) {
        return;
    }
    m.suspended = false;
    reset_prog_mode();
    MakeRaw(m.options.inFd);
    clearok(curscr, TRUE);
    refresh();
    platform::WriteAll(m.options.outFd, terminalModesOn);
    TerminalRestore::SetLent(false);
    m.writer->Forget();
    m.resizePending = true; // the shell may have seen the window change size
}

} // namespace tv
