#include "irc/TextUtil.h"

namespace irc {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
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

// Moves a forced cut at `i` back to the start of a UTF-8 sequence it would split. When the
// sequence begins the text, the cut moves forward past it instead, so every cut makes progress.
std::size_t CharBoundary(std::string_view s, std::size_t i) {
    std::size_t back = i;
    while (back > 0 && back < s.size() && IsUtf8Continuation(s[back]))
        --back;
    if (back > 0)
        return back;
    std::size_t forward = i;
    while (forward < s.size() && IsUtf8Continuation(s[forward]))
        ++forward;
    return forward;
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
    const base::String rest = AfterFirstWord(s);
    first = FirstWord(s);
    s = rest;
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
    return LowerCase(a) == LowerCase(b);
}

base::String StripBlanks(std::string_view s) {
    base::String r;
    for (const char c : s)
        if (!IsBlank(c))
            r += c;
    return r;
}

base::String ExpandTabs(std::string_view s) {
    base::String r;
    for (const char c : s) {
        if (c != '\t') {
            r += c;
            continue;
        }
        do
            r += ' ';
        while (r.size() % 8 != 0 && r.size() < base::String::Capacity);
    }
    return r;
}

base::String WrapCut(base::String& s, int width) {
    std::size_t i = 0;
    std::size_t cut = 0;
    int col = 0;
    // The scan looks one character beyond the width, so a blank just past the last fitting
    // column still serves as the cut.
    while (i < s.size() && col <= width) {
        const char c = s[i];
        ++i;
        if (IsBlank(c))
            cut = i;
        ++col;
        if (c == '\t')
            col = (col + 7) / 8 * 8;
    }
    if (col > width)
        --i;
    else
        cut = i + 1;

    base::String piece;
    if (cut == 0) {
        i = CharBoundary(s, i);
        piece = s.view().substr(0, i);
        s.erase(0, i);
    } else {
        piece = s.view().substr(0, cut - 1);
        s.erase(0, cut);
    }
    return ExpandTabs(piece);
}

base::String StrOf(const base::String* p) {
    return p ? *p : base::String();
}

base::String PadRight(std::string_view s, std::size_t w) {
    base::String r(s);
    while (r.size() < w && r.size() < base::String::Capacity)
        r += ' ';
    return r;
}

} // namespace irc
