/*
 * Checks the text helpers for splitting command lines into words, comparing names, expanding tabs,
 * wrapping and padding. Most tests run a table of inputs through one helper or a related group and
 * compare the results as `std::string`. Two limits run through the cases: results stop at 255
 * bytes, and widths count screen columns, not bytes.
 */
#include "base/TextUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using base::String;
using namespace base;

struct WordCase {
    std::string s;
    // Words are counted from 1. A number past the last word gives empty results, not an error.
    int n;
    std::string wordOf;
    std::string wordsFrom;
};

TEST(TextUtil, WordOfAndWordsFrom) {
    // Only the space separates words; a tab is part of one. `WordsFrom` skips the blanks before
    // the word it starts at but keeps all later ones: from word 3 of "a b  c  d  " it returns "c
    // d  ", trailing blanks included.
    const std::vector<WordCase> cases = {
        {"PRIVMSG #chat :hi", 1, "PRIVMSG", "PRIVMSG #chat :hi"},
        {"PRIVMSG #chat :hi", 2, "#chat", "#chat :hi"},
        {"a b  c  d  ", 3, "c", "c  d  "},
        {"   lead   spaces", 1, "lead", "lead   spaces"},
        {"   lead   spaces", 2, "spaces", "spaces"},
        {"one two", 3, "", ""},
        {"", 1, "", ""},
        {"    ", 1, "", ""},
        {"tab\tinside word", 1, "tab\tinside", "tab\tinside word"},
        {"tab\tinside word", 2, "word", "word"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s + " / " + std::to_string(c.n));
        EXPECT_EQ(WordOf(c.s, c.n).str(), c.wordOf);
        EXPECT_EQ(WordsFrom(c.s, c.n).str(), c.wordsFrom);
    }
}

struct SplitCase {
    std::string s;
    std::string first;
    std::string after;
};

TEST(TextUtil, FirstWordAfterFirstWordAndSplit) {
    const std::vector<SplitCase> cases = {
        {"join #chat", "join", "#chat"},
        {"  /msg   bob  hi  there  ", "/msg", "bob  hi  there  "},
        {"single", "single", ""},
        {"word   ", "word", ""},
        {"", "", ""},
        {"a\tb c", "a\tb", "c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(FirstWord(c.s).str(), c.first);
        EXPECT_EQ(AfterFirstWord(c.s).str(), c.after);
        // A stale value shows that `SplitFirstWord` overwrites its target even when there is no
        // word to put there. The second argument is both input and output: it is left holding what
        // `AfterFirstWord` returns.
        String first = "old";
        String s(c.s);
        SplitFirstWord(first, s);
        EXPECT_EQ(first.str(), c.first);
        EXPECT_EQ(s.str(), c.after);
    }
}

TEST(TextUtil, LowerCaseTouchesOnlyAsciiCapitals) {
    EXPECT_EQ(LowerCase("#CHat-[X]@Z").str(), "#chat-[x]@z");
    // Bytes above 127 (here the UTF-8 of a capital A with umlaut) are left alone.
    EXPECT_EQ(LowerCase("\xC3\x84Nd").str(), "\xC3\x84nd");
    // These include the characters right next to the letter ranges: "@" and "[" around A-Z, "`"
    // and "{" around a-z. An off-by-one in the range check would change one of them.
    EXPECT_EQ(LowerCase("@[\\]^`{|}~").str(), "@[\\]^`{|}~");
}

TEST(TextUtil, SameNameFoldsOnlyAsciiLetters) {
    EXPECT_TRUE(SameName("#Chat", "#cHAT"));
    EXPECT_TRUE(SameName("", ""));
    EXPECT_FALSE(SameName("bob", "bob "));
    EXPECT_FALSE(SameName("bob", "bo"));
    // "[" and "{" differ by 0x20, just as "A" and "a" do, and so do the bytes 0x84 and 0xA4 below.
    // Folding by that bit alone would wrongly make these names equal.
    EXPECT_FALSE(SameName("[bob]", "{bob}"));
    EXPECT_FALSE(SameName("\xC3\x84", "\xC3\xA4"));
}

TEST(TextUtil, WithoutColonDropsOnlyOne) {
    EXPECT_EQ(WithoutColon(":#chat").str(), "#chat");
    EXPECT_EQ(WithoutColon("::x").str(), ":x");
    EXPECT_EQ(WithoutColon("#chat").str(), "#chat");
    EXPECT_EQ(WithoutColon("").str(), "");
}

TEST(TextUtil, StripBlanksRemovesSpacesAndTabs) {
    // Blanks go from the inside of the text as well, not only from its ends.
    EXPECT_EQ(StripBlanks("Some Nick").str(), "SomeNick");
    EXPECT_EQ(StripBlanks(" \ta b\t c ").str(), "abc");
    EXPECT_EQ(StripBlanks("").str(), "");
}

TEST(TextUtil, ExpandTabsToEightColumnStops) {
    // A tab fills up to the next multiple of eight: after "abcde" it gives three spaces, but after
    // the eight letters "abcdefgh" it gives eight. In "a\t\tb" the two tabs give 7 + 8 = 15.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\tx", "        x"},
        {"abcde\tx", "abcde   x"},
        {"abcdefg\tx", "abcdefg x"},
        {"abcdefgh\tx", "abcdefgh        x"},
        {"a\t\tb", "a               b"},
        {"no tabs", "no tabs"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(ExpandTabs(in).str(), out);
    }
}

TEST(TextUtil, ExpandTabsStopsAtTheLengthLimit) {
    // From column 250 the next stop is 256, which needs six spaces. Only five fit within 255, and
    // the text after the tab is dropped.
    const std::string s = std::string(250, 'x') + "\tlost";
    const String r = ExpandTabs(s);
    EXPECT_EQ(r.size(), 255u);
    EXPECT_EQ(r.str(), std::string(250, 'x') + std::string(5, ' '));
}

struct WrapCase {
    std::string s;
    int width;
    std::string piece;
    std::string rest;
};

TEST(TextUtil, WrapCut) {
    // The cut goes back to the last blank that fits: in "abc defgh ijk" width 8 ends inside
    // "defgh", so the piece is "abc". A word with no blank before it is split at the width. The
    // blank at the cut is dropped, though "a  b" keeps the first of its two. A tab too wide for
    // the line is consumed, so "\tword" at width 5 gives an empty piece and the caller must not
    // take that as the end.
    const std::vector<WrapCase> cases = {
        {"abcdefgh", 8, "abcdefgh", ""},
        {"abcdefghi", 8, "abcdefgh", "i"},
        {"abcdefgh ijk", 8, "abcdefgh", "ijk"},
        {"abc defgh ijk", 8, "abc", "defgh ijk"},
        {"hello world again", 11, "hello world", "again"},
        {"ab\tcd ef", 12, "ab      cd", "ef"},
        {"ab\tcd", 8, "ab", "cd"},
        {"ab\t", 8, "ab      ", ""},
        {"\tword", 5, "", "word"},
        {"short", 80, "short", ""},
        {"", 10, "", ""},
        {"a  b", 2, "a ", "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s + " / " + std::to_string(c.width));
        String s(c.s);
        // `WrapCut` returns the piece and shortens `s` to the rest, so this call must come before
        // the check of `s`.
        EXPECT_EQ(WrapCut(s, c.width).str(), c.piece);
        EXPECT_EQ(s.str(), c.rest);
    }
}

TEST(TextUtil, WrapCutNeverSplitsAUtf8Sequence) {
    // "ab" then U+00E9 (2 bytes) then U+20AC (3 bytes): one column each, bytes 1 2 | 3 4 | 5 6 7.
    const std::string text = "ab\xC3\xA9\xE2\x82\xAC";
    // Width 3 takes four bytes here, "ab" and the two-byte character. A cut by byte count would
    // leave half a sequence behind.
    const std::vector<WrapCase> cases = {
        {text, 2, "ab", "\xC3\xA9\xE2\x82\xAC"},
        {text, 3, "ab\xC3\xA9", "\xE2\x82\xAC"},
        {text, 4, text, ""},
        {"\xE2\x82\xAC"
         "x",
         1, "\xE2\x82\xAC", "x"},
        // A wide character at the very front that is wider than the width is taken whole, so
        // the caller's loop still makes progress.
        {"\xE6\x97\xA5"
         "x",
         1, "\xE6\x97\xA5", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width));
        String s(c.s);
        EXPECT_EQ(WrapCut(s, c.width).str(), c.piece);
        EXPECT_EQ(s.str(), c.rest);
    }
}

TEST(TextUtil, WrapCutConsumesAnyTextInNarrowPieces) {
    // Whatever the text, repeated cuts at width 1 must end; each piece fits or is one character.
    String s = "\t a\xC3\xA9 \t\xF0\x9F\x98\x80zz  \t";
    int guard = 0;
    // The guard ends the loop if a cut stops making progress, since `EXPECT_LT` only records a
    // failure. The text has 16 bytes and each cut must remove at least one, so 100 is ample.
    while (!s.empty() && ++guard < 100) {
        const std::size_t before = s.size();
        WrapCut(s, 1);
        EXPECT_LT(s.size(), before);
    }
    EXPECT_TRUE(s.empty());
}

TEST(TextUtil, StrOfAndPadRight) {
    const String text = "hello";
    EXPECT_EQ(StrOf(&text).str(), "hello");
    EXPECT_EQ(StrOf(nullptr).str(), "");
    EXPECT_EQ(PadRight("abc", 5).str(), "abc  ");
    EXPECT_EQ(PadRight("abcdef", 5).str(), "abcdef");
    EXPECT_EQ(PadRight("", 3).str(), "   ");
    // The requested width is 300, but the padding stops at the 255-byte limit.
    EXPECT_EQ(PadRight("x", 300).size(), 255u);
    // Padding counts the columns the text is drawn in, not its bytes.
    EXPECT_EQ(PadRight("#café", 8).str(), "#café   ");
    // "#日本" is 1 + 2 + 2 = 5 columns wide in 7 bytes, so three spaces are added. The next text
    // already takes 7 columns, more than the 6 asked for, and is returned uncut.
    EXPECT_EQ(PadRight("#日本", 8).str(), "#日本   ");
    EXPECT_EQ(PadRight("#日本語", 6).str(), "#日本語");
}

} // namespace
