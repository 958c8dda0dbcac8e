#include "base/TextUtil.h"

#include "base/AsciiScan.h"
#include "base/FormatCodes.h"
#include "base/TextWidth.h"

#include <algorithm>

namespace base {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Finds the start of the n-th space-separated word; s.size() when there are fewer words.
std::size_t WordStart(std::string_view s, int n) {
    std::size_t i = 0;
    std::size_t start = s.size();
    for (int k = 0; k < n; ++k) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        start = i;
        while (i < s.size() && s[i] != ' ')
            ++i;
    }
    return n >= 1 ? start : s.size();
}

// One character of a text being laid out from column `col`: the bytes it takes, the bytes it
// becomes once tabs are expanded, and the column after it. Widths are those the screen draws:
// a tab runs to the next multiple of 8, an invalid byte shows as one visible glyph, a
// formatting code takes none.
struct Step {
    std::size_t bytes = 1;
    std::size_t expanded = 1;
    int col = 0;
    bool mark = false; // a combining mark, drawn over the character before it
};

// StepAt for all but printable ASCII.
Step StepAtOther(std::string_view s, std::size_t i, int col) {
    if (s[i] == '\t') {
        const int next = (col + 8) / 8 * 8;
        return {1, static_cast<std::size_t>(next - col), next};
    }
    // A formatting code, with its colour digits, is drawn as a style and takes no column.
    if (const std::size_t code = base::FormatCodeLength(s, i); code != 0)
        return {code, code, col};
    const base::TDecodedChar d = base::DecodeDisplayChar(s, i);
    const auto n = static_cast<std::size_t>(d.bytes);
    return {n, n, col + d.width, d.width == 0};
}

// Printable ASCII, nearly all of a chat line, takes one byte and one column; kept small so the
// loops over a line inline it and call out only for the other characters.
inline Step StepAt(std::string_view s, std::size_t i, int col) {
    const auto byte = static_cast<unsigned char>(s[i]);
    if (byte >= 0x20 && byte < 0x7F)
        return {1, 1, col + 1};
    return StepAtOther(s, i, col);
}

// True when a combining mark starts at `i`; the character before it is its base and must stay
// with it.
bool MarkAt(std::string_view s, std::size_t i) {
    return i < s.size() && StepAt(s, i, 0).mark;
}

// The first character of s with the combining marks on it: what a cut takes when not even that
// fits, so that every cut of a non-empty text makes progress.
std::size_t WholeFirstCharacter(std::string_view s) {
    std::size_t i = static_cast<std::size_t>(base::DecodeDisplayChar(s, 0).bytes);
    while (MarkAt(s, i))
        i += static_cast<std::size_t>(base::DecodeDisplayChar(s, i).bytes);
    return i;
}

} // namespace

base::String WordOf(std::string_view s, int n) {
    const std::size_t start = WordStart(s, n);
    std::size_t end = start;
    while (end < s.size() && s[end] != ' ')
        ++end;
    return base::String(s.substr(start, end - start));
}

base::String WordsFrom(std::string_view s, int n) {
    return base::String(s.substr(WordStart(s, n)));
}

base::String FirstWord(std::string_view s) {
    return WordOf(s, 1);
}

base::String AfterFirstWord(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    while (i < s.size() && s[i] != ' ')
        ++i;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return base::String(s.substr(i));
}

void SplitFirstWord(base::String& first, base::String& s) {
    // In place: every field of a list entry or a names reply is split off this way.
    const std::string_view v = s.view();
    std::size_t start = 0;
    while (start < v.size() && v[start] == ' ')
        ++start;
    std::size_t end = start;
    while (end < v.size() && v[end] != ' ')
        ++end;
    std::size_t rest = end;
    while (rest < v.size() && v[rest] == ' ')
        ++rest;
    if (&first != &s)
        first = v.substr(start, end - start);
    s.erase(0, rest);
}

base::String WithoutColon(std::string_view s) {
    if (!s.empty() && s.front() == ':')
        s.remove_prefix(1);
    return base::String(s);
}

base::String LowerCase(std::string_view s) {
    base::String r(s);
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i] >= 'A' && r[i] <= 'Z')
            r[i] = static_cast<char>(r[i] + 32);
    return r;
}

bool SameName(std::string_view a, std::string_view b) {
    // As LowerCase(a) == LowerCase(b), without the copies: every routed line asks each window.
    a = a.substr(0, std::min(a.size(), base::String::Capacity));
    b = b.substr(0, std::min(b.size(), base::String::Capacity));
    if (a.size() != b.size())
        return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

base::String StripBlanks(std::string_view s) {
    base::String r;
    for (const char c : s)
        if (!IsBlank(c))
            r += c;
    return r;
}

base::String ExpandTabs(std::string_view s) {
    // Without a tab every character is copied whole, so a text that fits comes out as it is.
    if (s.size() <= base::String::Capacity && s.find('\t') == std::string_view::npos)
        return base::String(s);
    base::String r;
    int col = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '\t') {
            ++i;
            do {
                r += ' ';
                ++col;
            } while (col % 8 != 0 && r.size() < base::String::Capacity);
            continue;
        }
        const Step step = StepAt(s, i, col);
        // A character that no longer fits whole is lost with everything after it.
        if (r.size() + step.bytes > base::String::Capacity)
            break;
        r += s.substr(i, step.bytes);
        i += step.bytes;
        col = step.col;
    }
    return r;
}

namespace {

bool PrintableAscii(std::string_view s) {
    return PrintableAsciiPrefix(s) == s.size();
}

// WrapCut for a text whose first width + 2 bytes are printable ASCII, where every byte is one
// column, no tab needs expanding and no mark can follow a blank: the same cut, found without
// stepping through characters. False when the text is not of that kind.
bool AsciiWrapCut(base::String& s, int width, std::size_t maxBytes, base::String& piece) {
    const std::string_view text = s.view();
    const auto w = static_cast<std::size_t>(width);
    if (width < 1 || maxBytes < w || !PrintableAscii(text.substr(0, w + 2)))
        return false;
    if (text.size() <= w) {
        piece = text;
        s.clear();
        return true;
    }
    // The scan looks one column beyond the width: a blank there still serves as the cut.
    const std::size_t blank = text.substr(0, w + 1).find_last_of(' ');
    if (blank == std::string_view::npos) {
        piece = text.substr(0, w);
        s.erase(0, w);
    } else {
        piece = text.substr(0, blank);
        s.erase(0, blank + 1);
    }
    return true;
}

} // namespace

base::String WrapCut(base::String& s, int width, std::size_t maxBytes) {
    if (base::String piece; AsciiWrapCut(s, width, maxBytes, piece))
        return piece;
    const std::string_view text = s.view();
    std::size_t i = 0;
    std::size_t cut = 0;
    std::size_t markBase = 0; // where the last character that is not a mark starts
    std::size_t last = 0;
    int col = 0;
    std::size_t bytes = 0;
    // The scan looks one character beyond the width, so a blank just past the last fitting
    // column still serves as the cut. A blank carrying a mark is no place to break.
    while (i < text.size() && col <= width && bytes <= maxBytes) {
        const Step step = StepAt(text, i, col);
        if (!step.mark)
            markBase = i;
        i += step.bytes;
        last = step.bytes;
        bytes += step.expanded;
        col = step.col;
        if (IsBlank(text[i - 1]) && !MarkAt(text, i))
            cut = i;
    }
    if (col > width || bytes > maxBytes)
        i -= last;
    else
        cut = i + 1;

    base::String piece;
    if (cut == 0) {
        // Only the byte bound can stop the scan at a mark; the mark's base then goes too.
        if (MarkAt(text, i))
            i = markBase;
        if (i == 0)
            i = WholeFirstCharacter(text);
        piece = text.substr(0, i);
        s.erase(0, i);
    } else {
        piece = text.substr(0, cut - 1);
        s.erase(0, cut);
    }
    return ExpandTabs(piece);
}

base::String StrOf(const base::String* p) {
    return p ? *p : base::String();
}

base::String PadRight(std::string_view s, std::size_t w) {
    // Padded to columns as drawn, so that accented or wide channel names keep the listing's
    // columns in line.
    base::String r(s);
    const auto width = static_cast<std::size_t>(base::TextWidth(r.view()));
    for (std::size_t col = width; col < w && r.size() < base::String::Capacity; ++col)
        r += ' ';
    return r;
}

std::size_t IncompleteUtf8Tail(std::string_view s) {
    const std::size_t most = std::min<std::size_t>(3, s.size());
    for (std::size_t back = 1; back <= most; ++back) {
        const auto b = static_cast<unsigned char>(s[s.size() - back]);
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte: its lead is further back
        const std::size_t length = b >= 0xF8   ? 1
                                   : b >= 0xF0 ? 4
                                   : b >= 0xE0 ? 3
                                   : b >= 0xC0 ? 2
                                               : 1;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace base
