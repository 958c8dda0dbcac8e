#pragma once

#include "base/ShortString.h"

#include <cstddef>
#include <string_view>

namespace base {

// The small string operations shared by the protocol and the window code. Word operations
// separate words by the space character alone (a tab belongs to a word); StripBlanks and WrapCut
// treat space and tab alike. Word numbers count from 1.

// The n-th word of s, or empty when s has fewer words.
base::String WordOf(std::string_view s, int n);
// s from the first character of its n-th word to its end, inner and trailing spaces kept.
base::String WordsFrom(std::string_view s, int n);
base::String FirstWord(std::string_view s);
// What follows the first word and the spaces after it.
base::String AfterFirstWord(std::string_view s);
// Moves the first word of s into first; s keeps what follows it and its spaces.
void SplitFirstWord(base::String& first, base::String& s);

// s without one leading ":", the mark of a trailing protocol parameter.
base::String WithoutColon(std::string_view s);

// Letters A-Z lowered; every other byte unchanged.
base::String LowerCase(std::string_view s);
// The one name comparison of the program: equal after LowerCase.
bool SameName(std::string_view a, std::string_view b);
// s without any space or tab.
base::String StripBlanks(std::string_view s);
// Tabs replaced by blanks up to the next column that is a multiple of 8, columns counted as the
// screen shows the text (two for a wide character, none for a combining mark).
base::String ExpandTabs(std::string_view s);
// Cuts the longest piece that fits `width` columns (1 to 255) off the front of s, breaking at
// the last blank or tab that fits and dropping it; returns the piece with its tabs expanded.
// Columns are counted as the screen shows them; a combining mark stays with its base, and a
// first character wider than `width` is taken whole. The expanded piece also keeps within
// `maxBytes` bytes, so a caller that adds a prefix can keep the line within its bound.
base::String WrapCut(base::String& s, int width, std::size_t maxBytes = base::String::Capacity);
// The string p refers to, or empty when p is null.
base::String StrOf(const base::String* p);
// s followed by blanks up to w characters; a longer s comes back unchanged.
base::String PadRight(std::string_view s, std::size_t w);
// How many bytes at the end of s begin a UTF-8 character that lacks its last bytes (0 to 3).
std::size_t IncompleteUtf8Tail(std::string_view s);

} // namespace base
