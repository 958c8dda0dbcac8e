#include "app/NetWare.h"

#include "app/NetWareShell.h"

#include <algorithm>
#include <array>

namespace app {
namespace {

constexpr std::uint8_t SubGetConnectionInfo = 0x16;
constexpr std::uint8_t SubReadPropertyValue = 0x3D;
constexpr std::size_t ObjectNameField = 47;
constexpr std::size_t PropertyNameField = 14;
constexpr std::size_t LoginNameOffset = 8;
constexpr std::size_t LoginNameField = 48;
constexpr std::size_t ValueOffset = 2;
constexpr std::size_t ValueField = 128;

// The length word at the start of every buffer is little-endian.
void PutLength(std::span<std::uint8_t> buffer, std::uint16_t length) {
    buffer[0] = static_cast<std::uint8_t>(length & 0xFF);
    buffer[1] = static_cast<std::uint8_t>(length >> 8);
}

// Copies text into a fixed field, cut to the field and padded with zero bytes.
void PutField(std::span<std::uint8_t> field, std::string_view text) {
    std::fill(field.begin(), field.end(), 0);
    const std::size_t n = std::min(text.size(), field.size());
    std::copy_n(text.begin(), n, field.begin());
}

// A zero-padded field taken as text, cut before its first zero byte.
base::String FieldText(std::span<const std::uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), 0);
    base::String r;
    for (auto it = field.begin(); it != end; ++it)
        r += static_cast<char>(*it);
    return r;
}

} // namespace

std::uint8_t GetConnectionNumber() {
    return netWareShell().ConnectionNumber();
}

std::uint8_t NetWareRequest(std::span<const std::uint8_t> request, std::span<std::uint8_t> reply) {
    return netWareShell().BinderyRequest(request, reply);
}

void GetConnectionInfo(std::uint8_t connection, base::String& idText, base::String& loginName) {
    idText.clear();
    loginName.clear();
    std::array<std::uint8_t, ConnectionInfoRequestSize> request{};
    PutLength(request, ConnectionInfoRequestSize - 2);
    request[2] = SubGetConnectionInfo;
    request[3] = connection;
    std::array<std::uint8_t, ConnectionInfoReplySize> reply{};
    PutLength(reply, ConnectionInfoReplySize - 2);
    if (NetWareRequest(request, reply) != 0)
        return;
    for (std::size_t i = 2; i < 6; ++i)
        idText += HexByte(reply[i]);
    loginName = FieldText(std::span(reply).subspan(LoginNameOffset, LoginNameField));
}

void ReadPropertyValue(std::string_view objectName, std::string_view propertyName,
                       base::String& value) {
    std::array<std::uint8_t, PropertyRequestSize> request{};
    // The length word covers the two filler bytes at the end as well: 69, not 67.
    PutLength(request, PropertyRequestSize - 2);
    request[2] = SubReadPropertyValue;
    request[3] = 0x00; // object type 0x0001, a user, most significant byte first
    request[4] = 0x01;
    request[5] = ObjectNameField;
    PutField(std::span(request).subspan(6, ObjectNameField), objectName);
    request[53] = 1; // segment number
    request[54] = PropertyNameField;
    PutField(std::span(request).subspan(55, PropertyNameField), propertyName);

    std::array<std::uint8_t, PropertyReplySize> reply{};
    PutLength(reply, PropertyReplySize - 2);
    reply[130] = 1; // more-segments flag
    reply[131] = 0; // property flags
    value.clear();
    if (NetWareRequest(request, reply) != 0)
        return;
    value = FieldText(std::span(reply).subspan(ValueOffset, ValueField));
}

base::String ReadIdentification(std::string_view loginName) {
    base::String value;
    ReadPropertyValue(loginName, "IDENTIFICATION", value);
    return value;
}

base::ShortString<2> HexByte(std::uint8_t b) {
    static constexpr std::string_view digits = "0123456789ABCDEF";
    base::ShortString<2> r;
    r += digits[b >> 4];
    r += digits[b & 0x0F];
    return r;
}

} // namespace app
