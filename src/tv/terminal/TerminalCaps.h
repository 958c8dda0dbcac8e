#pragma once

#include <string>
#include <string_view>

namespace tv {

// What the frame writer needs to know of a terminal: its capability strings (padding taken
// out: no emulator waits for it), its colours and how it wraps at the right margin. Strings the
// terminal lacks are empty.
struct TerminalCaps {
    std::string cursorAddress; // cup, a template for two parameters: row, column
    std::string clear;
    std::string clearToEnd;    // el, to the end of the line
    std::string attributesOff; // sgr0: also turns the line-drawing set off on most terminals
    std::string bold, reverse, underline, italic;
    std::string originalColors;         // op
    std::string foreground, background; // setaf, setab: templates for one colour number
    std::string cursorHidden, cursorNormal;
    std::string lineDrawingOn, lineDrawingOff, lineDrawingEnable; // smacs, rmacs, enacs
    std::string lineDrawingMap;           // acsc: pairs of a VT100 symbol letter and the terminal's
    std::string marginsOff, marginsOn;    // rmam, smam
    std::string enterScreen, leaveScreen; // smcup, rmcup: the alternate screen
    int colors = 0;
    int pairs = 0;
    int noColorVideo = 0;      // ncv: attributes the terminal cannot show together with colour
    bool autoMargins = false;  // am: writing the last column may move the cursor on
    bool marginGlitch = false; // xenl: it does so only at the next character
    bool synchronized = false; // frames may be wrapped in DEC private mode 2026
};

// The capabilities of the terminal ncurses was set up for (newterm or setupterm), for a
// terminal of type `term`.
TerminalCaps ReadTerminalCaps(std::string_view term);

// The capability template `format` with its parameters filled in (tparm), without padding.
std::string WithParameters(const std::string& format, int first, int second = 0);

// `text` without its padding (terminfo "$<...>" delays).
std::string WithoutPadding(std::string_view text);

// Whether frames may be wrapped in synchronized-update mode: when terminfo says so with the
// extended "Sync" capability, or for the terminal types known to take the mode. Terminals of
// other types, the Linux console and the DEC terminals among them, are never sent it.
bool TerminalSynchronizes(std::string_view term, bool hasSyncCapability);

// The sequences that begin and end a synchronized update.
inline constexpr std::string_view synchronizedBegin = "\x1b[?2026h";
inline constexpr std::string_view synchronizedEnd = "\x1b[?2026l";

} // namespace tv
