/*
 * Gathers terminfo entries through ncurses into one TerminalCaps, where an absent entry becomes an
 * empty string, zero or false. The lookups ask the terminal ncurses currently has set up, so that
 * setup must come first; `term` serves only the synchronized-update decision. Strings lose their
 * padding when read, and templates again once WithParameters has filled them.
 */
#include "tv/terminal/TerminalCaps.h"

#include <algorithm>
#include <array>

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace tv {

namespace {

std::string String(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    // tigetstr gives null for an absent capability and the pointer value -1 for a name that is not
    // a string capability.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return {};
    }
    return WithoutPadding(value);
}

int Number(const char* name) {
    // Raises tigetnum's negative answers (-1 absent, -2 not numeric) to 0.
    return std::max(0, tigetnum(const_cast<char*>(name)));
}

bool Flag(const char* name) {
    return tigetflag(const_cast<char*>(name)) > 0;
}

} // namespace

std::string WithoutPadding(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
            const std::size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                // Lands on the '>', which the loop's increment then skips: "a$<5>b" gives "ab".
                // Without a closing '>' the text is kept as it stands.
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string WithParameters(const std::string& format, int first, int second) {
    const char* filled = tiparm(format.c_str(), first, second);
    return filled != nullptr ? WithoutPadding(filled) : std::string();
}

bool TerminalSynchronizes(std::string_view term, bool hasSyncCapability) {
    if (hasSyncCapability) {
        return true;
    }
    static constexpr std::array<std::string_view, 6> known = {"tmux",    "xterm-kitty", "foot",
                                                              "wezterm", "alacritty",   "contour"};
    // Prefixes cover variants of a type: "tmux-256color" matches "tmux".
    return std::any_of(known.begin(), known.end(),
                       [term](std::string_view prefix) { return term.starts_with(prefix); });
}

TerminalCaps ReadTerminalCaps(std::string_view term) {
    TerminalCaps caps;
    caps.cursorAddress = String("cup");
    caps.clear = String("clear");
    caps.clearToEnd = String("el");
    caps.attributesOff = String("sgr0");
    caps.bold = String("bold");
    caps.reverse = String("rev");
    caps.underline = String("smul");
    caps.italic = String("sitm");
    caps.originalColors = String("op");
    caps.foreground = String("setaf");
    caps.background = String("setab");
    caps.cursorHidden = String("civis");
    caps.cursorNormal = String("cnorm");
    caps.lineDrawingOn = String("smacs");
    caps.lineDrawingOff = String("rmacs");
    caps.lineDrawingEnable = String("enacs");
    caps.lineDrawingMap = String("acsc");
    caps.marginsOff = String("rmam");
    caps.marginsOn = String("smam");
    caps.enterScreen = String("smcup");
    caps.leaveScreen = String("rmcup");
    // Both counts stay 0 unless foreground and background can each be set, so a nonzero `colors`
    // means both templates exist.
    if (!caps.foreground.empty() && !caps.background.empty()) {
        caps.colors = Number("colors");
        caps.pairs = Number("pairs");
    }
    caps.noColorVideo = Number("ncv");
    caps.autoMargins = Flag("am");
    caps.marginGlitch = Flag("xenl");
    caps.synchronized = TerminalSynchronizes(term, !String("Sync").empty());
    return caps;
}

} // namespace tv
