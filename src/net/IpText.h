#pragma once

#include "base/ShortString.h"
#include "net/IpAddress.h"

#include <cstdint>

namespace net {

// Positions count from 1; a position past the end of the text holds no character.

// Reads decimal digits from the position on, moving it past them; the value wraps at 65536.
std::uint16_t ParseNumber(const base::String& text, std::uint16_t& position);
// Reads up to four dot-separated numbers into the address bytes (low 8 bits each). Position 0
// afterwards means the text does not begin with a digit; otherwise it stands just past the last
// number read. Bytes after the last number read keep their values.
void ParseDottedQuad(const base::String& text, IpAddress& addr, std::uint16_t& position);

} // namespace net
