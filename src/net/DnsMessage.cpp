/*
 * Builds a one-question DNS query and picks an IPv4 address out of a reply, both on plain byte
 * buffers with no network access. Building checks the name first, then writes header, labels, type
 * and class in order. Parsing goes through Reader, whose cursor cannot pass the end of the
 * message, so a truncated reply or an inflated count ends in false.
 */
#include "net/DnsMessage.h"

#include <algorithm>
#include <optional>

namespace net {
namespace {

constexpr std::size_t HeaderSize = 12;
constexpr std::size_t MaxLabel = 63;

void PutWord(DnsBuffer& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

bool NameFitsQuery(std::string_view name) {
    if (name.empty())
        return false;
    std::size_t label = 0;
    for (const char c : name) {
        if (c != '.') {
            if (++label > MaxLabel)
                return false;
            continue;
        }
        if (label == 0)
            return false;
        label = 0;
    }
    // A trailing dot leaves label at 0 here, so "a." is refused like any other empty label.
    return label > 0;
}

// Reads a message with a cursor that refuses to move past its end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Seek(std::size_t at) {
        if (at > bytes_.size())
            return false;
        pos_ = at;
        return true;
    }
    bool Skip(std::size_t n) { return Seek(pos_ + n); }
    std::optional<std::uint8_t> Byte() const {
        if (pos_ >= bytes_.size())
            return std::nullopt;
        return bytes_[pos_];
    }
    std::optional<std::uint16_t> Word() {
        // Seek keeps pos_ from ever exceeding the size, so this subtraction cannot wrap around.
        if (bytes_.size() - pos_ < 2)
            return std::nullopt;
        const auto v = static_cast<std::uint16_t>((bytes_[pos_] << 8) | bytes_[pos_ + 1]);
        pos_ += 2;
        return v;
    }
    // Leaves the cursor where it is; the caller then skips the record's data by its stated length.
    bool Copy(std::span<std::uint8_t> into) {
        if (bytes_.size() - pos_ < into.size())
            return false;
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), into.size(), into.begin());
        return true;
    }
    // Names are skipped, never followed: a pointer (0xC0 and up) ends one in two bytes.
    bool SkipName() {
        // Each label moves the cursor on by at least two bytes, so the loop ends even on a
        // malformed name.
        for (;;) {
            const std::optional<std::uint8_t> len = Byte();
            if (!len)
                return false;
            if (*len >= 0xC0)
                return Skip(2);
            if (*len == 0)
                return Skip(1);
            if (!Skip(1u + *len))
                return false;
        }
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

} // namespace

std::size_t BuildDnsQuery(std::string_view name, std::uint16_t id, DnsBuffer& buffer) {
    if (!NameFitsQuery(name) || name.size() > 255)
        return 0;
    buffer.fill(0);
    PutWord(buffer, 0, id);
    PutWord(buffer, 2, 0x0100);
    PutWord(buffer, 4, 1);
    std::size_t cursor = HeaderSize;
    std::size_t lengthAt = cursor++;
    // A label's length byte is reserved before its text and filled in once its end is known: for
    // "a.bc", byte 12 gets 14 - 12 - 1 = 1 and byte 14 gets 17 - 14 - 1 = 2.
    for (const char c : name) {
        if (c == '.') {
            buffer[lengthAt] = static_cast<std::uint8_t>(cursor - lengthAt - 1);
            lengthAt = cursor++;
        } else {
            buffer[cursor++] = static_cast<std::uint8_t>(c);
        }
    }
    buffer[lengthAt] = static_cast<std::uint8_t>(cursor - lengthAt - 1);
    buffer[cursor++] = 0;
    PutWord(buffer, cursor, 1);
    PutWord(buffer, cursor + 2, 1);
    return cursor + 4;
}

bool ReadDnsResponse(std::span<const std::uint8_t> message, IpAddress& addr) {
    Reader r(message.first(std::min(message.size(), DnsMessageSize)));
    if (!r.Seek(2))
        return false;
    const std::optional<std::uint16_t> flags = r.Word();
    const std::optional<std::uint16_t> questions = r.Word();
    const std::optional<std::uint16_t> answers = r.Word();
    // The mask keeps the response bit and the four-bit response code: 0x8180 passes, 0x8183 (code
    // 3) fails. The seek also refuses a message shorter than the header.
    if (!flags || !questions || !answers || (*flags & 0x800F) != 0x8000 || !r.Seek(HeaderSize))
        return false;
    for (unsigned q = 0; q < *questions; ++q) {
        if (!r.SkipName() || !r.Skip(4))
            return false;
    }
    // Collected apart from addr, so a reply that fails at a later record leaves the caller's
    // address untouched.
    IpAddress found{};
    bool any = false;
    for (unsigned a = 0; a < *answers; ++a) {
        if (!r.SkipName())
            return false;
        const std::optional<std::uint16_t> type = r.Word();
        if (!type || !r.Skip(6))
            return false;
        const std::optional<std::uint16_t> length = r.Word();
        if (!length)
            return false;
        // An address shorter than 4 bytes would take its missing bytes from the next record.
        if (*type == 1 && (*length < 4 || !r.Copy(found)))
            return false;
        if (!r.Skip(*length))
            return false;
        any = any || *type == 1;
    }
    if (any)
        addr = found;
    return any;
}

} // namespace net
