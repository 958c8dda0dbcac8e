#pragma once

namespace tv {

// What the terminal can be sent: UTF-8, or ASCII with the terminal's line-drawing set.
enum class OutputCharset { Utf8, Ascii };

// The charset for a locale whose codeset is `codeset` (nl_langinfo(CODESET)) and a terminal of
// type `term`: UTF-8 only when the locale says the user's terminal takes it and the terminal
// type is not one of the DEC video terminals and their emulations (vt52, vt100, vt220 ...),
// which know no UTF-8. Either may be null.
OutputCharset OutputCharsetFor(const char* codeset, const char* term);

} // namespace tv
