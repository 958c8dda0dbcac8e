/*
 * Checks the two text filters of the log through tables of input and expected output: one cleans a
 * chat line for the file, the other turns a window name into a file name. Literals are split in
 * places so that a hex escape does not swallow the hex digits after it, such as the b of bold
 * after \x02.
 */
#include "logbook/LogText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
    std::string line;
    std::string logged;
};

TEST(LogText, StripsFormattingAndShowsControlsHarmlessly) {
    const TextCase cases[] = {
        {"(bob) hello", "(bob) hello"},
        {"(bob) \x02"
         "bold\x02 \x03"
         "04,01red\x03 \x1Fu\x0F",
         "(bob) bold red u"},
        {"\x01"
         "ACTION waves\x01",
         "\xE2\x90\x81"
         "ACTION waves\xE2\x90\x81"},
        {"a\x1B[2Jb", "a\xE2\x90\x9B[2Jb"}, // ESC as its picture
        {"tab\there", "tab\xE2\x90\x89here"},
        {"del\x7F", "del\xE2\x90\xA1"},
        {"c1 \xC2\x9B"
         "2J",
         "c1 ?2J"}, // a C1 control written in UTF-8
        {"raw \x9B"
         "2J",
         "raw ?2J"},                        // a byte that is not UTF-8
        {"bad \xC0\xAF end", "bad ?? end"}, // an overlong form
        {"cut \xE6\x97", "cut ??"},         // a character cut short
        {"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80"},
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(logbook::LogText(c.line), c.logged) << c.line;
}

TEST(SafeFileName, NoSlashNoLeadingDotLowerCaseAndNoTwoNamesAlike) {
    const TextCase cases[] = {
        {"#Zendrel", "#zendrel"},
        {"Bob", "bob"},
        {"../etc/passwd", "%2e.%2fetc%2fpasswd"},
        {".hidden", "%2ehidden"},
        {"a.b", "a.b"},
        {"[away]", "%5baway%5d"},
        {"ni|ck", "ni%7cck"},
        {"50%", "50%25"},
        {"$list", "%24list"},
        {"irc.example.net", "irc.example.net"},
        {"::1", "%3a%3a1"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a\x01"
         "b",
         "a%01b"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(logbook::SafeFileName(c.line), c.logged) << c.line;
    // The percent sign is itself encoded, so a/b gives a%2fb while a%2fb gives a%252fb, and these
    // two windows do not share a file.
    EXPECT_NE(logbook::SafeFileName("a/b"), logbook::SafeFileName("a%2fb"));
    // A long name is cut, which keeps the result under the usual 255-byte limit once .log is
    // added.
    EXPECT_LE(logbook::SafeFileName(std::string(300, 'x')).size(), 202U);
}

} // namespace
