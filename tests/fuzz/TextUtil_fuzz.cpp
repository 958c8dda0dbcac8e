// Wraps any text at any width as a window does, and expands its tabs. Every cut must make
// progress, fit the width, keep the text's bytes in order and never split a UTF-8 character.
#include "fuzz/FuzzCheck.h"
#include "irc/TextUtil.h"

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

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// One character that cannot be cut: a lead byte with its continuation bytes, or a run of stray
// continuation bytes. A piece that is such a character may be wider than the width, since the
// cut must take something.
bool IsOneCharacter(std::string_view s) {
    if (s.empty())
        return false;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (!IsContinuation(s[i]))
            return false;
    return true;
}

void CheckExpandTabs(std::string_view s) {
    const base::String r = irc::ExpandTabs(s);
    Require(r.view().find('\t') == std::string_view::npos);
    // Each byte other than a tab keeps its place among the others, and each tab ends in a
    // column that is a multiple of 8, until the bound cuts the rest off.
    std::size_t at = 0;
    for (const char c : s) {
        if (at >= r.size())
            return;
        if (c == '\t') {
            Require(r[at] == ' ');
            ++at;
            while (at % 8 != 0 && at < r.size()) {
                Require(r[at] == ' ');
                ++at;
            }
        } else {
            Require(r[at] == c);
            ++at;
        }
    }
    Require(at == r.size());
}

void CheckWrap(base::String text, int width) {
    while (!text.empty()) {
        const std::string before(text.view());
        const base::String piece = irc::WrapCut(text, width);
        const std::size_t removed = before.size() - text.size();
        Require(text.size() < before.size());
        Require(before.substr(removed) == text.view());
        std::string_view taken = std::string_view(before).substr(0, removed);
        if (text.empty() && piece.view() == irc::ExpandTabs(taken).view()) {
            // All of the text fitted.
        } else if (taken.find_first_of(" \t") != std::string_view::npos) {
            // A cut at the last blank that fits: the blank is dropped, the rest is the piece.
            Require(IsBlank(taken.back()));
            taken.remove_suffix(1);
            Require(piece.view() == irc::ExpandTabs(taken).view());
        } else {
            // A forced cut inside a word must fall between characters, so what is left never
            // starts inside one.
            Require(piece.view() == taken);
            Require(text.empty() || !IsContinuation(text[0]));
        }
        Require(piece.size() <= static_cast<std::size_t>(width) || IsOneCharacter(taken));
    }
    // An empty text gives an empty piece and stays empty.
    Require(irc::WrapCut(text, width).empty() && text.empty());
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
