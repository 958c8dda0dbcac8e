#include "tv/terminal/OutputCharset.h"

#include <string_view>

namespace tv {

namespace {

bool IsUtf8Codeset(std::string_view codeset) {
    return codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8";
}

// "vt" and a digit: vt52, vt100, vt100-am, vt220-8bit and the like.
bool IsVideoTerminal(std::string_view term) {
    return term.size() >= 3 && term.substr(0, 2) == "vt" && term[2] >= '0' && term[2] <= '9';
}

} // namespace

OutputCharset OutputCharsetFor(const char* codeset, const char* term) {
    if (codeset == nullptr || !IsUtf8Codeset(codeset))
        return OutputCharset::Ascii;
    if (term != nullptr && IsVideoTerminal(term))
        return OutputCharset::Ascii;
    return OutputCharset::Utf8;
}

} // namespace tv
