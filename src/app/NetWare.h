#pragma once

#include "base/ShortString.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace app {

// Buffer sizes of the two bindery requests, length words included.
inline constexpr std::size_t ConnectionInfoRequestSize = 4;
inline constexpr std::size_t ConnectionInfoReplySize = 64;
inline constexpr std::size_t PropertyRequestSize = 71;
inline constexpr std::size_t PropertyReplySize = 132;

// The workstation's connection number; 0 when there is no NetWare connection.
std::uint8_t GetConnectionNumber();
// Makes one bindery request; returns the completion code, 0 = success.
std::uint8_t NetWareRequest(std::span<const std::uint8_t> request, std::span<std::uint8_t> reply);
// The bindery object ID of a connection as 8 hex digits, and its login name; both empty on failure.
void GetConnectionInfo(std::uint8_t connection, base::String& idText, base::String& loginName);
// The first segment of a bindery property of a user object; empty on failure.
void ReadPropertyValue(std::string_view objectName, std::string_view propertyName,
                       base::String& value);
// The user's full name (the IDENTIFICATION property), or empty.
base::String ReadIdentification(std::string_view loginName);
// Two upper-case hex digits.
base::ShortString<2> HexByte(std::uint8_t b);

} // namespace app
