// Wraps any text at any width as a window does, and expands its tabs. Every cut must make
// progress, fit the width in display columns, keep the text's bytes in order and never split a
// character as the screen decodes it.
#include "base/FormatCodes.h"
#include "base/TextUtil.h"
#include "base/TextWidth.h"
#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using fuzz::Require;

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsMark(std::string_view s, std::size_t i) {
    return i < s.size() && s[i] != '\t' && base::DecodeDisplayChar(s, i).width == 0;
}

// True when `at` is where a character starts as the screen decodes s.
bool IsCharStart(std::string_view s, std::size_t at) {
    std::size_t i = 0;
    while (i < at)
        i = base::NextCharStart(s, i);
    return i == at;
}

// One character that cannot be cut: a base character with the combining marks on it. A piece
// that is such a character may be wider than the width, since the cut must take something.
bool IsOneCharacter(std::string_view s) {
    if (s.empty())
        return false;
    std::size_t i = base::NextCharStart(s, 0);
    while (IsMark(s, i))
        i = base::NextCharStart(s, i);
    return i == s.size();
}

void CheckExpandTabs(std::string_view s) {
    const base::String r = base::ExpandTabs(s);
    Require(r.view().find('\t') == std::string_view::npos);
    // Each character other than a tab keeps its place among the others, and each tab ends in a
    // display column that is a multiple of 8, until the bound cuts the rest off. A formatting
    // code, with its colour digits, is drawn as a style and takes no column.
    std::size_t at = 0;
    int col = 0;
    for (std::size_t i = 0, next = 0; i < s.size(); i = next) {
        const std::size_t code = base::FormatCodeLength(s, i);
        next = code != 0 ? i + code : base::NextCharStart(s, i);
        if (at >= r.size())
            return;
        if (s[i] == '\t') {
            do {
                Require(r[at] == ' ');
                ++at;
                ++col;
            } while (col % 8 != 0 && at < r.size());
        } else {
            const std::string_view c = s.substr(i, next - i);
            // A character that would end past the bound is left out whole.
            if (r.size() - at < c.size())
                break;
            Require(r.view().substr(at, c.size()) == c);
            at += c.size();
            col += code != 0 ? 0 : base::DecodeDisplayChar(s, i).width;
        }
    }
    Require(at == r.size());
}

void CheckWrap(base::String text, int width) {
    while (!text.empty()) {
        const std::string before(text.view());
        const base::String piece = base::WrapCut(text, width);
        const std::size_t removed = before.size() - text.size();
        Require(text.size() < before.size());
        Require(before.substr(removed) == text.view());
        std::string_view taken = std::string_view(before).substr(0, removed);
        if (text.empty() && piece.view() == base::ExpandTabs(taken).view()) {
            // All of the text fitted.
        } else if (IsBlank(taken.back())) {
            // A cut at the last blank that fits: the blank is dropped, the rest is the piece.
            taken.remove_suffix(1);
            Require(piece.view() == base::ExpandTabs(taken).view());
            Require(!IsMark(before, removed));
        } else {
            // A forced cut inside a word falls between characters and never parts a mark from
            // its base; only a blank carrying a mark may stand inside it.
            for (std::size_t i = 0; i < taken.size(); ++i)
                Require(!IsBlank(taken[i]) || IsMark(before, i + 1));
            Require(piece.view() == base::ExpandTabs(taken).view());
            Require(IsCharStart(before, removed));
            Require(!IsMark(before, removed));
        }
        // Formatting codes are drawn as styles and take no column.
        std::string shown;
        base::StripFormatCodes(piece.view(), shown);
        Require(base::TextWidth(shown) <= width || IsOneCharacter(taken));
    }
    // An empty text gives an empty piece and stays empty.
    Require(base::WrapCut(text, width).empty() && text.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int width = 1 + data[0] % 255;
    const std::string_view s(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckExpandTabs(s.substr(0, base::String::Capacity));
    CheckWrap(base::String(s), width);
    return 0;
}
