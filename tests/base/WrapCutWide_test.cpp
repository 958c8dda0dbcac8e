// Wrapping and tab expansion of text the screen draws in more or fewer cells than it has bytes:
// CJK and emoji in two cells, combining marks in none, invalid bytes as one visible glyph.
#include "base/TextUtil.h"
#include "base/TextWidth.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using base::ExpandTabs;
using base::String;
using base::WrapCut;

// A few characters by name, so the cases read as text.
const std::string eAcute = "\xC3\xA9";         // U+00E9, precomposed
const std::string acute = "\xCC\x81";          // U+0301, combining
const std::string nichi = "\xE6\x97\xA5";      // U+65E5, wide
const std::string hon = "\xE6\x9C\xAC";        // U+672C, wide
const std::string go = "\xE8\xAA\x9E";         // U+8A9E, wide
const std::string grin = "\xF0\x9F\x98\x80";   // U+1F600, wide emoji
const std::string rocket = "\xF0\x9F\x9A\x80"; // U+1F680, wide emoji
const std::string invalid = "\xFF\xFE\xC3";    // three bytes that decode to nothing

struct Case {
    std::string name;
    std::string s;
    int width;
    std::string piece;
    std::string rest;
};

TEST(WrapCutWide, CutsByTheColumnsTheScreenShows) {
    const std::string cjk = nichi + hon + go;
    const std::vector<Case> cases = {
        {"wide characters two columns each", cjk, 5, nichi + hon, go},
        {"wide characters exactly filling", cjk, 6, cjk, ""},
        {"wide character does not fit the last column", "a" + cjk, 4, "a" + nichi, hon + go},
        {"blank after wide characters", "ab " + nichi + hon + " cd", 7, "ab " + nichi + hon, "cd"},
        {"blank before wide characters", "ab " + nichi + hon + " cd", 6, "ab", nichi + hon + " cd"},
        {"emoji", grin + grin + rocket, 3, grin, grin + rocket},
        {"emoji wider than the width taken whole", grin + rocket, 1, grin, rocket},
        {"precomposed accent", "r" + eAcute + "sum" + eAcute, 3, "r" + eAcute + "s", "um" + eAcute},
        {"combining accent", "re" + acute + "sume" + acute, 3, "re" + acute + "s", "ume" + acute},
        {"combining accent on the last column", "cafe" + acute + " ok", 4, "cafe" + acute, "ok"},
        {"forced cut keeps the mark with its base", "e" + acute + "e" + acute + "e" + acute, 2,
         "e" + acute + "e" + acute, "e" + acute},
        {"a blank carrying a mark is no cut", "ab " + acute + "cd ef", 4, "ab " + acute + "c",
         "d ef"},
        {"invalid bytes one column each", invalid + "zz", 3, invalid, "zz"},
        {"invalid bytes between words", "a" + invalid + " b", 4, "a" + invalid, "b"},
        {"tab after a wide character", nichi + "\tx", 8, nichi, "x"},
        {"tab expanded from the wide character's column", nichi + "\tx", 9, nichi + "      x", ""},
        {"tab after a combining accent", "e" + acute + "\tx", 9, "e" + acute + "       x", ""},
        {"mixed line", "hi " + nichi + hon + " caf" + eAcute + " " + grin + " ok", 12,
         "hi " + nichi + hon + " caf" + eAcute, grin + " ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        String s(c.s);
        EXPECT_EQ(WrapCut(s, c.width).str(), c.piece);
        EXPECT_EQ(s.str(), c.rest);
    }
}

TEST(WrapCutWide, KeepsTheExpandedPieceWithinTheByteBound) {
    const std::string cjk = nichi + hon + go + nichi;
    const std::string marks = "e" + acute + "e" + acute + "e" + acute;
    const std::vector<std::pair<Case, std::size_t>> cases = {
        {{"three-byte characters", cjk, 80, nichi + hon + go, nichi}, 10},
        {{"a mark beyond the bound takes its base along", marks, 80, "e" + acute + "e" + acute,
          "e" + acute},
         7},
        {{"breaks at a blank inside the bound", "ab " + nichi + hon, 80, "ab", nichi + hon}, 6},
        {{"tabs count as the blanks they become", "a\tb c", 80, "a", "b c"}, 8},
        {{"the first character is taken even beyond the bound", nichi + hon, 80, nichi, hon}, 2},
    };
    for (const auto& [c, bound] : cases) {
        SCOPED_TRACE(c.name);
        String s(c.s);
        const String piece = WrapCut(s, c.width, bound);
        EXPECT_EQ(piece.str(), c.piece);
        EXPECT_EQ(s.str(), c.rest);
    }
}

TEST(WrapCutWide, ExpandTabsCountsDisplayColumns) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {nichi + "\tx", nichi + std::string(6, ' ') + "x"},
        {nichi + hon + go + "\tx", nichi + hon + go + "  x"},
        {grin + grin + grin + grin + "\tx", grin + grin + grin + grin + std::string(8, ' ') + "x"},
        {"e" + acute + "\tx", "e" + acute + std::string(7, ' ') + "x"},
        {eAcute + "\tx", eAcute + std::string(7, ' ') + "x"},
        {invalid + "\tx", invalid + std::string(5, ' ') + "x"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(ExpandTabs(in).str(), out);
    }
}

TEST(WrapCutWide, ExpandTabsDropsACharacterThatNoLongerFitsWhole) {
    // 254 bytes of blanks from the tabs, then a three-byte character that would end past 255.
    std::string s = std::string(31, '\t') + "123456" + nichi + "x";
    const String r = ExpandTabs(s);
    EXPECT_EQ(r.str(), std::string(248, ' ') + "123456");
}

bool StartsWithMark(std::string_view s) {
    return !s.empty() && s[0] != '\t' && base::DecodeDisplayChar(s, 0).width == 0;
}

// One character with the marks on it: all a cut may take when it is wider than the width.
bool IsOneCharacter(std::string_view s) {
    std::size_t i = base::NextCharStart(s, 0);
    while (i < s.size() && StartsWithMark(s.substr(i)))
        i = base::NextCharStart(s, i);
    return !s.empty() && i == s.size();
}

// Every cut of every text at every width: the cut makes progress, the piece fits the width
// (or is one character with its marks, wider than the width), the pieces and the dropped
// blanks join up to the text, and no piece begins inside a character (as the screen decodes
// it) or with a mark.
TEST(WrapCutWide, EveryCutFitsAndThePiecesJoinUp) {
    const std::vector<std::string> texts = {
        "plain ascii words of several lengths here",
        "caf" + eAcute + " na" + eAcute + "ve re" + acute + "sume" + acute + " d" + eAcute + "j" +
            eAcute + " vu",
        nichi + hon + go + nichi + hon + go + " " + nichi + hon + " " + go + go + go + go,
        grin + " " + rocket + rocket + grin + " smile " + grin + grin + grin + grin + grin,
        "x" + invalid + " \x80\x81 " + invalid + invalid + " y",
        "mix " + nichi + "a" + acute + grin + eAcute + invalid + "  " + hon + "e" + acute + acute,
    };
    for (const std::string& text : texts) {
        for (int width = 1; width <= 30; ++width) {
            SCOPED_TRACE(text + " / " + std::to_string(width));
            String s(text);
            std::string joined;
            std::set<std::size_t> starts;
            for (std::size_t i = 0; i <= text.size(); i = base::NextCharStart(text, i)) {
                starts.insert(i);
                if (i == text.size())
                    break;
            }
            int guard = 0;
            while (!s.empty() && ++guard < 200) {
                const std::string before = s.str();
                const String piece = WrapCut(s, width);
                const std::size_t removed = before.size() - s.size();
                ASSERT_GT(removed, 0u);
                ASSERT_EQ(before.substr(removed), s.str());
                const std::string taken = before.substr(0, removed);
                ASSERT_TRUE(taken == piece.str() || taken == piece.str() + " ") << taken;
                joined += taken;
                EXPECT_TRUE(base::TextWidth(piece.view()) <= width || IsOneCharacter(piece.view()))
                    << piece.str();
                EXPECT_TRUE(starts.count(text.size() - s.size()) == 1) << s.str();
                EXPECT_FALSE(StartsWithMark(s.view())) << s.str();
            }
            EXPECT_EQ(joined, text);
        }
    }
}

} // namespace
