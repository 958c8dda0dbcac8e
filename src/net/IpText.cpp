/*
 * Turns the digits of addresses and ports into numbers while moving a position that the caller
 * holds, so that the caller can go on reading where a number ended.
 */
#include "net/IpText.h"

namespace net {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The character at a 1-based position, or 0 where there is none.
char CharAt(const base::String& text, std::uint16_t position) {
    if (position < 1 || position > text.size())
        return 0;
    return text[position - 1];
}

} // namespace

std::uint16_t ParseNumber(const base::String& text, std::uint16_t& position) {
    std::uint16_t value = 0;
    while (IsDigit(CharAt(text, position))) {
        value = static_cast<std::uint16_t>(value * 10 + (CharAt(text, position) - '0'));
        ++position;
    }
    return value;
}

void ParseDottedQuad(const base::String& text, IpAddress& addr, std::uint16_t& position) {
    position = 0;
    if (text.empty() || !IsDigit(text[0]))
        return;
    for (std::size_t i = 0; i < addr.size(); ++i) {
        ++position;
        addr[i] = static_cast<std::uint8_t>(ParseNumber(text, position) & 0xFF);
        if (CharAt(text, position) != '.')
            return;
    }
}

} // namespace net
