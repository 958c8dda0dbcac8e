#include "base/FormatCodes.h"

#include <gtest/gtest.h>

#include <string>

// The codes left out of a line, as the log and the mention search take it.
namespace {

std::string Strip(std::string_view text) {
    std::string out;
    base::StripFormatCodes(text, out);
    return out;
}

struct StripCase {
    std::string text;
    std::string plain;
};

TEST(StripFormatCodes, DropsEveryCodeAndKeepsTheText) {
    const StripCase cases[] = {
        {"plain text", "plain text"},
        {"\x02"
         "bold\x02 \x1D"
         "it\x1D \x1Fun\x1F \x1Est\x1E \x11mono\x11 \x16rev\x16 x\x0Fy",
         "bold it un st mono rev xy"},
        {"\x03"
         "4red",
         "red"},
        {"\x03"
         "04red",
         "red"},
        {"\x03"
         "123",
         "3"}, // two digits at most
        {"\x03"
         "4,1on black",
         "on black"},
        {"\x03"
         "04,01on black",
         "on black"},
        {"\x03"
         "04,012",
         "2"},
        {"\x03"
         "4,text",
         ",text"}, // a comma not followed by a digit stays
        {"\x03"
         ",5x",
         ",5x"}, // no foreground: the comma is text
        {"\x03"
         "end",
         "end"},              // a bare \x03 ends the colours
        {"text\x03", "text"}, // codes at the end of a line
        {"text\x03"
         "4",
         "text"},
        {"text\x03"
         "4,",
         "text,"},
        {"\x04"
         "FF0000red",
         "red"},
        {"\x04"
         "ff0000,00ff00both",
         "both"},
        {"\x04"
         "ff0000,00ffx",
         ",00ffx"}, // an unfinished background stays
        {"\x04"
         "12345",
         "12345"}, // too few digits: a bare \x04
        {"\x04", ""},
        {"\xE6\x97\xA5\x02\xE6\x9C\xAC\x02", "\xE6\x97\xA5\xE6\x9C\xAC"}, // inside wide text
        {"\x01"
         "ACTION waves\x01",
         "\x01"
         "ACTION waves\x01"}, // other controls stay
        {"", ""},
    };
    for (const StripCase& c : cases)
        EXPECT_EQ(Strip(c.text), c.plain) << c.text;
}

} // namespace
