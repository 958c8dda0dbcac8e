#pragma once

#include "base/ShortString.h"
#include "irc/MessageParams.h"

#include <string_view>

namespace irc {

// What becomes of the rest of a line whose end had not arrived when its step was over.
// Collect: the login gathers the whole line before it is handled.
enum class TLineRest { Drop, Show, Names, Collect };

// One received line and its parsed parts.
struct TIrcLine {
    // As read; after parsing, the line from its command on. ShowLine consumes it piece by piece.
    base::String Text;
    // The first word without its colon when the line begins with ":"; otherwise empty.
    base::String Prefix;
    // Prefix up to its first "!"; empty for a server prefix or no prefix.
    base::String Nick;
    // The command word, lowercased.
    base::ShortString<20> Command;
    // The first parameter, lowercased: the channel or nick most commands are about.
    base::String Target;
    // The parameters after the command, as far as the first read of the line holds them; the
    // last one goes on in the rest of the line when that has not been read.
    TMessageParams Params;
    // True once the read has delivered the end of the line.
    bool Complete = false;
    // Set by the display that stopped for want of the line's rest: how to go on with it, and
    // the blanks that indent its continuation lines.
    TLineRest Rest = TLineRest::Drop;
    base::String Indent;
    // The text is the body of a CTCP message, whose \x01 marks are never shown.
    bool Ctcp = false;
};

// Every read of the server connection waits at most this long.
inline constexpr int ReadTimeoutSeconds = 120;

// Splits a line already in Text into its parts (the parse half of ReadIrcLine).
void ParseIrcLine(TIrcLine& line);
// Reads one line from the server connection and parses it.
void ReadIrcLine(TIrcLine& line);
// Reads on while the line is incomplete, but only what has already arrived, so that a server
// stopping inside a line never holds the program in a read. True while text remains or more of
// the line can be read now.
bool ContinueLine(TIrcLine& line);
// Reads and drops what has arrived of the rest of an incomplete line, so it cannot pass for the
// next line; Complete tells whether its end was reached.
void SkipRestOfLine(TIrcLine& line);

// Shows text in the window named `name` (the "IRC session" window when none has it),
// word-wrapped, with `prefix` before the first display line and blanks before the others.
void ShowText(std::string_view name, std::string_view prefix, std::string_view text);
// Shows the rest of a received line, read on to its end, in the window named by its Target.
void ShowLine(std::string_view prefix, TIrcLine& line);
// The same for a message whose text, as it stands, has been searched for the user's nick:
// `mentionsUser` goes with its first display line, so the window need not search again.
void ShowLine(std::string_view prefix, TIrcLine& line, bool mentionsUser);

} // namespace irc
