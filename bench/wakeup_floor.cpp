// The least CPU a once-a-second wake-up that shows one changed cell can cost on this machine,
// to judge the client's idle figure by. The program sleeps in poll() until the next tick, then
// shows the next digit in the top right corner, as the client's clock does, and puts the cursor
// back on the bottom line:
//   write    one write() of the escape sequences, nothing else (as the client does)
//   ncurses  the cell through ncurses' refresh, for comparison
// When done it appends "<mode> <microseconds of CPU per wake-up>" to the given file. Run it in
// a terminal (bench/wakeup_floor.sh starts both modes in tmux).
//   wakeup_floor write|ncurses <result file> [wake-ups per second] [seconds]
#include <ncursesw/curses.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

double CpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void SleepOneTick(int perSecond) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    poll(&input, 1, 1000 / perSecond);
}

void ShowByWrite(int digit) {
    char bytes[64];
    const int n =
        std::snprintf(bytes, sizeof bytes, "\x1b[1;79H\x1b[30;47m%d\x1b[23;3H\x1b[m", digit);
    if (write(STDOUT_FILENO, bytes, static_cast<std::size_t>(n)) != n)
        std::exit(1);
}

void StartNcurses() {
    initscr();
    raw();
    noecho();
    nonl();
    typeahead(-1);
    start_color();
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    init_pair(1, COLOR_BLACK, COLOR_WHITE);
    init_pair(2, COLOR_WHITE, COLOR_BLUE);
    for (int y = 0; y < LINES; ++y)
        for (int x = 0; x < COLS; ++x)
            mvaddch(y, x, static_cast<chtype>('.') | COLOR_PAIR(2));
    refresh();
}

void ShowByNcurses(int digit) {
    cchar_t cell{};
    const wchar_t text[2] = {static_cast<wchar_t>(L'0' + digit), 0};
    setcchar(&cell, text, A_NORMAL, 1, nullptr);
    mvadd_wch(0, COLS - 2, &cell);
    move(LINES - 3, 2);
    refresh();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    const int perSecond = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    const int seconds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 20;
    const bool curses = mode == "ncurses";
    std::setlocale(LC_ALL, "");
    if (curses)
        StartNcurses();
    const int wakeups = perSecond * seconds;
    const double before = CpuMicros();
    for (int i = 0; i < wakeups; ++i) {
        SleepOneTick(perSecond);
        if (curses)
            ShowByNcurses(i % 10);
        else
            ShowByWrite(i % 10);
    }
    const double used = CpuMicros() - before;
    if (curses)
        endwin();
    if (FILE* out = std::fopen(argv[2], "a")) {
        std::fprintf(out, "%s %.0f\n", mode.c_str(), used / wakeups);
        std::fclose(out);
    }
    return 0;
}
