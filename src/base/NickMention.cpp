#include "base/NickMention.h"

#include "base/AsciiScan.h"
#include "base/FormatCodes.h"

#include <algorithm>
#include <string>

namespace base {
namespace {

bool IsNickByte(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    if (c >= 0x80)
        return true;
    switch (c) {
    case '-':
    case '[':
    case ']':
    case '\\':
    case '`':
    case '^':
    case '{':
    case '|':
    case '}':
    case '_':
        return true;
    default:
        return false;
    }
}

bool NickByteAt(std::string_view text, std::size_t i) {
    return i < text.size() && IsNickByte(static_cast<unsigned char>(text[i]));
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Lower(x) == Lower(y); });
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Walks the places where the nick's first character stands, in either case, with one search
// for each case that moves on only once its place is used.
class TCandidates {
public:
    TCandidates(std::string_view text, char first)
        : text_(text), lower_(Lower(first)), upper_(Upper(first)), atLower_(text.find(lower_)),
          atUpper_(lower_ == upper_ ? std::string_view::npos : text.find(upper_)) {}

    std::size_t Next() {
        const std::size_t at = std::min(atLower_, atUpper_);
        if (at == atLower_ && at != std::string_view::npos)
            atLower_ = text_.find(lower_, at + 1);
        else if (at != std::string_view::npos)
            atUpper_ = text_.find(upper_, at + 1);
        return at;
    }

private:
    std::string_view text_;
    char lower_, upper_;
    std::size_t atLower_, atUpper_;
};

bool NamesPlain(std::string_view text, std::string_view nick) {
    const std::size_t last = text.size() - nick.size();
    TCandidates candidates(text, nick.front());
    for (std::size_t at = candidates.Next(); at <= last; at = candidates.Next()) {
        if (at > 0 && NickByteAt(text, at - 1))
            continue;
        if (SameNoCase(text.substr(at, nick.size()), nick) && !NickByteAt(text, at + nick.size()))
            return true;
    }
    return false;
}

} // namespace

bool MentionsNick(std::string_view text, std::string_view nick) {
    if (nick.empty() || text.size() < nick.size())
        return false;
    // Every message shown is searched, so the common case costs no copy: only a text that holds
    // a control byte, which any formatting code is, is stripped first.
    if (!HasControlByte(text))
        return NamesPlain(text, nick);
    std::string plain;
    StripFormatCodes(text, plain);
    return plain.size() >= nick.size() && NamesPlain(plain, nick);
}

} // namespace base
