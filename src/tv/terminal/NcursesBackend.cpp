#include "tv/terminal/NcursesBackend.h"

#include "platform/Clock.h"
#include "platform/WriteAll.h"
#include "tv/terminal/ByteSource.h"
#include "tv/terminal/CellGlyph.h"
#include "tv/terminal/ColorPairs.h"
#include "tv/terminal/FrameCapture.h"
#include "tv/terminal/HeldOutput.h"
#include "tv/terminal/KeyDecoder.h"
#include "tv/terminal/LineDrawing.h"
#include "tv/terminal/OutputCharset.h"
#include "tv/terminal/ResizeSignal.h"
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

constexpr int windowSizeWaitMs = 500;

// The locale the user runs in decides, with the terminal type, whether the terminal is sent
// UTF-8 (box drawing as Unicode characters) or ASCII with its line-drawing set.
OutputCharset UseLocale() {
    std::setlocale(LC_ALL, "");
    const OutputCharset charset = OutputCharsetFor(nl_langinfo(CODESET), std::getenv("TERM"));
    if (charset == OutputCharset::Ascii) {
        // In a UTF-8 locale ncurses would write its line-drawing symbols as UTF-8 even to a
        // terminal that cannot take it; in the C locale it uses the terminal's own set.
        std::setlocale(LC_CTYPE, "C");
    }
    return charset;
}

std::string Capability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) {
        return {};
    }
    return value;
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
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
}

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

// The curses attributes of a cell: those its colours need on this terminal, and its text
// style. Reverse from the text and reverse for monochrome cancel out, as two swaps would.
attr_t AttributesOf(const ColorPairs::Style& colors, std::uint8_t style) {
    attr_t attrs = A_NORMAL;
    if (colors.bold || (style & csBold) != 0) {
        attrs |= A_BOLD;
    }
    if (colors.reverse != ((style & csReverse) != 0)) {
        attrs |= A_REVERSE;
    }
    if ((style & csItalic) != 0) {
        attrs |= A_ITALIC;
    }
    if ((style & csUnderline) != 0) {
        attrs |= A_UNDERLINE;
    }
    return attrs;
}

} // namespace

struct NcursesBackend::Impl {
    Options options;
    termios saved{};
    FILE* out = nullptr;
    FILE* in = nullptr;
    SCREEN* screen = nullptr;
    std::unique_ptr<ColorPairs> colors;
    std::unique_ptr<ResizeSignal> resize;
    std::unique_ptr<FrameCapture> capture;
    std::unique_ptr<HeldOutput> held;
    bool compareAll = false; // a frame was skipped, so rows may differ without a change mark
    FdByteSource source;
    KeyDecoder decoder;
    TScreenBuffer shown;
    bool shownValid = false;
    int cellsDrawn = 0; // by the last Flush
    int cursorState = -1;
    TPoint cursorAt{-1, -1};
    bool resizePending = false;
    bool suspended = false;
    std::string leave; // what TerminalRestore writes to hand the terminal back
    std::string take;  // and to take it again after a stop
    OutputCharset charset = OutputCharset::Utf8;

    explicit Impl(Options o) : options(o), source(o.inFd), decoder(o.escapeDelayMs) {}

    void Start();
    void Stop();
    void SetUpScreen();
    void ArmRestore();
    void RepaintAfterContinue();
    void DrawCell(int x, int y, const TScreenCell& cell, int room);
    void DrawAsciiCell(int x, int y, const TScreenCell& cell, attr_t attrs, short pair, int room);
    void DrawRow(const TScreenBuffer& screen, int y, int width, bool full);
    void PlaceCursor(TPoint cursor, bool visible, bool& changed);
    bool MakeRoomForFrame(const TScreenBuffer& screen);
    std::string ForgetTerminalState();
    void DrawFrame(const TScreenBuffer& screen, TPoint cursor, bool cursorVisible);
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
    capture = std::make_unique<FrameCapture>(::fileno(out));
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
    leave = std::string(terminalModesOff) + Capability("sgr0") + Capability("cnorm") +
            Capability("rmcup") + "\r\n";
    take = Capability("smcup") + std::string(terminalModesOn);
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

// The terminal was handed to the shell while the program stood still: what it shows now is
// unknown, so every cell is sent again.
void NcursesBackend::Impl::RepaintAfterContinue() {
    clearok(curscr, TRUE);
    // The stop made the cursor visible; ncurses does not know, so tell it, and let the next
    // flush set the state the program wants.
    curs_set(1);
    cursorState = -1;
    shownValid = false;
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
    // Keys are read by our own decoder; ncurses' check for typed-ahead keys would poll the
    // terminal during every refresh and split each frame into several writes.
    typeahead(-1);
    MakeRaw(options.inFd);
    def_prog_mode();
    int colorCount = 0, pairCount = 0;
    if (has_colors() && start_color() == OK) {
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        colorCount = COLORS;
        pairCount = std::min(COLOR_PAIRS, 32767);
    }
    colors = std::make_unique<ColorPairs>(colorCount, pairCount, [](int pair, short fg, short bg) {
        return init_pair(static_cast<short>(pair), fg, bg) == OK;
    });
}

void NcursesBackend::Impl::Stop() {
    if (screen != nullptr) {
        TerminalRestore::Disarm();
        resize.reset();
        if (!suspended) {
            DropHeld(options.outFd, *held);
            platform::WriteAll(options.outFd, terminalModesOff);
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

TPoint NcursesBackend::Impl::TerminalSize() const {
    winsize ws{};
    if (::ioctl(options.outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        return {ws.ws_col, ws.ws_row};
    }
    return {COLS, LINES};
}

void NcursesBackend::Impl::DrawCell(int x, int y, const TScreenCell& cell, int room) {
    TScreenCell c = cell;
    if (c.width == 0) {
        c.ch = U' ', c.mark = 0, c.width = 1; // a continuation without its wide character
    }
    const bool styled = c.Styled();
    const ColorPairs::Style style =
        styled ? colors->StyleOf(c.attr, c.fg, c.bg) : colors->StyleOf(c.attr);
    const attr_t attrs = AttributesOf(style, styled ? c.style : 0);
    if (charset == OutputCharset::Ascii) {
        DrawAsciiCell(x, y, c, attrs, static_cast<short>(style.pair), room);
        return;
    }
    const CellGlyph glyph = GlyphOf(c, room);
    cchar_t cc{};
    setcchar(&cc, glyph.text, attrs, static_cast<short>(style.pair), nullptr);
    mvadd_wch(y, x, &cc);
    if (c.width == 2 && glyph.width == 1 && room >= 2) {
        // The wide character was replaced by a narrow one: blank the column it would have used.
        const wchar_t blank[2] = {L' ', 0};
        setcchar(&cc, blank, attrs, static_cast<short>(style.pair), nullptr);
        mvadd_wch(y, x + 1, &cc);
    }
}

void NcursesBackend::Impl::DrawAsciiCell(int x, int y, const TScreenCell& cell, attr_t attrs,
                                         short pair, int room) {
    cchar_t cc = AsciiCellOf(AsciiGlyphOf(cell), attrs, pair);
    mvadd_wch(y, x, &cc);
    if (cell.width == 2 && room >= 2) {
        // One '?' stands for a wide character: the column it would have used is blank.
        const wchar_t blank[2] = {L' ', 0};
        setcchar(&cc, blank, attrs, pair, nullptr);
        mvadd_wch(y, x + 1, &cc);
    }
}

void NcursesBackend::Impl::DrawRow(const TScreenBuffer& screen, int y, int width, bool full) {
    const int bufferWidth = screen.size().x;
    int x = 0;
    while (x < width) {
        const TScreenCell& cell = screen.at(x, y);
        const bool wide = cell.width == 2 && x + 1 < bufferWidth;
        const bool changed =
            full || cell != shown.at(x, y) || (wide && screen.at(x + 1, y) != shown.at(x + 1, y));
        if (changed) {
            DrawCell(x, y, cell, width - x);
            ++cellsDrawn;
        }
        x += wide ? 2 : 1;
    }
}

void NcursesBackend::Impl::PlaceCursor(TPoint cursor, bool visible, bool& changed) {
    const bool inside = cursor.x >= 0 && cursor.y >= 0 && cursor.x < COLS && cursor.y < LINES;
    const int state = visible && inside ? 1 : 0;
    if (state != cursorState) {
        curs_set(state);
        cursorState = state;
        changed = true;
    }
    if (state == 1 && (changed || !(cursor == cursorAt))) {
        move(cursor.y, cursor.x);
        cursorAt = cursor;
        changed = true;
    }
}

// Output of an earlier frame is still held. A frame with nothing new waits behind it. While the
// terminal takes bytes, however slowly, a new frame is skipped and drawn after the held ones; a
// terminal that took nothing since the last frame gets the new frame in place of the held one.
bool NcursesBackend::Impl::MakeRoomForFrame(const TScreenBuffer& screen) {
    if (shownValid && !compareAll && !AnyRowChanged(screen)) {
        return false;
    }
    if (held->TakeProgress()) {
        compareAll = true;
        return false;
    }
    held->Drop();
    return true;
}

// The held bytes were dropped, perhaps in the middle of a sequence: what the terminal shows and
// which attributes and cursor it has are unknown. Returns what sets a known state; the frame that
// follows it repaints every cell.
std::string NcursesBackend::Impl::ForgetTerminalState() {
    clearok(curscr, TRUE);
    shownValid = false;
    cursorState = -1;
    return std::string(cancelSequence) + Capability("sgr0") + Capability("cnorm");
}

void NcursesBackend::Impl::DrawFrame(const TScreenBuffer& screen, TPoint cursor,
                                     bool cursorVisible) {
    const bool full = !shownValid || !(shown.size() == screen.size());
    if (full) {
        shown = TScreenBuffer(screen.size());
    }
    const int width = std::min(COLS, screen.size().x);
    const int height = std::min(LINES, screen.size().y);
    bool changed = full;
    // Rows the program has not written since its last flush still match what was shown.
    for (int y = 0; y < height; ++y) {
        if (!full && !compareAll && !screen.RowChanged(y)) {
            continue;
        }
        const TScreenCell* now = screen.row(y);
        TScreenCell* before = shown.row(y);
        if (full || !std::equal(now, now + screen.size().x, before)) {
            DrawRow(screen, y, width, full);
            std::copy(now, now + screen.size().x, before);
            changed = true;
        }
    }
    shownValid = true;
    compareAll = false;
    if (changed) {
        cursorAt = {-1, -1}; // drawing moved the cursor
    }
    PlaceCursor(cursor, cursorVisible, changed);
    if (changed) {
        refresh();
    }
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
    std::string frame;
    if (!m.held->Push()) {
        if (!m.MakeRoomForFrame(screen)) {
            return;
        }
        frame = m.ForgetTerminalState();
    }
    m.capture->Begin();
    if (!frame.empty()) {
        // The terminal state was set by the prefix; make ncurses believe the same.
        curs_set(1);
        vid_puts(A_NORMAL, 0, nullptr, [](int) { return 0; });
    }
    m.DrawFrame(screen, cursor, cursorVisible);
    frame += m.capture->End();
    m.held->Send(frame);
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
        m.RepaintAfterContinue();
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
    // What the terminal shows after a resize is its own business (cut, reflowed or kept), so
    // ncurses' record of it no longer holds: the next refresh clears and paints every cell.
    clearok(curscr, TRUE);
    m.shownValid = false;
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
    DropHeld(m.options.outFd, *m.held);
    platform::WriteAll(m.options.outFd, terminalModesOff);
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
    m.shownValid = false;
    m.cursorState = -1;
    m.resizePending = true; // the shell may have seen the window change size
}

} // namespace tv
