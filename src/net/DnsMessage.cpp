/*
 * Builds DNS queries and reads replies, with names held as lowercased wire labels so that they
 * compare byte for byte. ReadDnsQuestion recovers what was asked from the query itself, and
 * ReadDnsAnswer checks a reply against it before looking at flags and records. All reading goes
 * through Reader, whose failed reads come back as empty optionals or false and end the parse.
 * Records are gathered first and the alias chain is followed afterwards, so their order in the
 * message does not matter.
 */
#include "net/DnsMessage.h"

#include <algorithm>

namespace net {
namespace {

constexpr std::size_t HeaderSize = 12;
constexpr std::size_t MaxLabel = 63;
constexpr std::size_t MaxWireName = 255;
// More pointers than any honest name needs; a loop of pointers runs into it.
constexpr int MaxPointerHops = 16;
// Aliases of aliases beyond this are not followed: the chain counts as ending nowhere.
constexpr int MaxCnameHops = 8;

constexpr std::uint16_t ResponseBit = 0x8000;
constexpr std::uint16_t OpcodeBits = 0x7800;
constexpr std::uint16_t TruncatedBit = 0x0200;
constexpr std::uint16_t ResponseCodeBits = 0x000F;
constexpr std::uint16_t NameErrorCode = 3;

// Words go out in network order, the high byte first.
void PutWord(DnsBuffer& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

// A trailing dot is refused as well, since it leaves the last label empty: "host" passes, "host."
// does not.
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
    return label > 0;
}

// Folds ASCII letters only; other bytes of a label stay as they are.
char Lower(std::uint8_t c) {
    return static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
}

// Reads a message with a cursor that refuses to move past its end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Pos() const { return pos_; }
    bool Seek(std::size_t at) {
        if (at > bytes_.size())
            return false;
        pos_ = at;
        return true;
    }
    // pos_ never exceeds the size, so the subtraction cannot wrap below zero.
    bool Skip(std::size_t n) { return n <= bytes_.size() - pos_ && Seek(pos_ + n); }
    std::optional<std::uint16_t> Word() {
        if (bytes_.size() - pos_ < 2)
            return std::nullopt;
        const auto v = static_cast<std::uint16_t>((bytes_[pos_] << 8) | bytes_[pos_ + 1]);
        pos_ += 2;
        return v;
    }
    // Reads the name at the cursor as lowercased wire labels, following compression pointers,
    // and leaves the cursor just past the name's own bytes. A pointer must lead backwards and
    // past the header, where no name can stand, so every walk ends.
    std::optional<std::string> Name() {
        std::string wire;
        std::size_t at = pos_;
        // Set at the first pointer only: the name's own bytes end there, and whatever later
        // pointers lead to belongs elsewhere in the message.
        std::optional<std::size_t> resume;
        for (int hops = 0;;) {
            if (at >= bytes_.size())
                return std::nullopt;
            const std::uint8_t len = bytes_[at];
            if (len >= 0xC0) {
                // Pointing backwards does not rule out a loop: a one-letter label at 12 followed
                // at 14 by a pointer to 12 goes round until the 17th hop is refused.
                if (at + 1 >= bytes_.size() || ++hops > MaxPointerHops)
                    return std::nullopt;
                // The two marker bits are dropped, so C0 0C leads to offset 12, the first byte
                // after the header.
                const std::size_t target =
                    static_cast<std::size_t>((len & 0x3F) << 8) | bytes_[at + 1];
                if (!resume)
                    resume = at + 2;
                if (target < HeaderSize || target >= at)
                    return std::nullopt;
                at = target;
                continue;
            }
            // Length bytes 0x40 to 0xBF are neither labels nor pointers and fail here. The extra
            // byte counted for a non-empty label keeps room for the closing zero within the 255.
            if (len > MaxLabel || at + 1 + len > bytes_.size() ||
                wire.size() + 1 + len + (len > 0 ? 1 : 0) > MaxWireName)
                return std::nullopt;
            wire += static_cast<char>(len);
            for (std::size_t i = 0; i < len; ++i)
                wire += Lower(bytes_[at + 1 + i]);
            at += 1 + len;
            if (len == 0)
                break;
        }
        // Failures return before this point, so a name that cannot be read leaves the cursor where
        // it was.
        pos_ = resume.value_or(at);
        return wire;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// The data stays in the message: dataAt is an offset from the message's start, good only together
// with the same bytes. Only a CNAME's target is copied out, since it may be compressed.
struct Record {
    std::string owner;
    std::uint16_t type = 0;
    std::uint16_t rclass = 0;
    std::size_t dataAt = 0;
    std::uint16_t length = 0;
    std::string alias; // the target of a CNAME
};

std::optional<Record> ReadRecord(Reader& r) {
    Record rec;
    // When the name fails, the words after it are read from the wrong place, which does no harm
    // because all three are tested before any is used.
    std::optional<std::string> owner = r.Name();
    const std::optional<std::uint16_t> type = r.Word();
    const std::optional<std::uint16_t> rclass = r.Word();
    // The four bytes skipped are the time to live, which is not kept.
    if (!owner || !type || !rclass || !r.Skip(4))
        return std::nullopt;
    const std::optional<std::uint16_t> length = r.Word();
    if (!length)
        return std::nullopt;
    rec.owner = std::move(*owner);
    rec.type = *type;
    rec.rclass = *rclass;
    rec.dataAt = r.Pos();
    rec.length = *length;
    if (rec.type == DnsTypeCname) {
        std::optional<std::string> alias = r.Name();
        // The alias may point elsewhere in the message, but its own bytes must end within the
        // record's data.
        if (!alias || r.Pos() > rec.dataAt + rec.length)
            return std::nullopt;
        rec.alias = std::move(*alias);
    }
    // The declared length, not the place where the alias ended, decides where the next record
    // begins.
    if (!r.Seek(rec.dataAt) || !r.Skip(rec.length))
        return std::nullopt;
    return rec;
}

bool MatchesQuestion(Reader& r, const DnsQuestion& q) {
    const std::optional<std::string> name = r.Name();
    const std::optional<std::uint16_t> type = r.Word();
    const std::optional<std::uint16_t> rclass = r.Word();
    return name && type && rclass && *name == q.wireName && *type == q.type &&
           *rclass == DnsClassIn;
}

// The owner whose addresses count: the name asked, or where its chain of aliases ends.
std::string ChainEnd(const std::vector<Record>& records, std::string name) {
    // An end counts only when a lookup finds no further alias, so eight lookups settle chains of
    // up to seven. A longer chain or a loop gives an empty string, which equals no wire name, as
    // even the root is one zero byte.
    for (int hop = 0; hop < MaxCnameHops; ++hop) {
        const auto alias = std::find_if(records.begin(), records.end(), [&](const Record& r) {
            return r.type == DnsTypeCname && r.rclass == DnsClassIn && r.owner == name;
        });
        if (alias == records.end())
            return name;
        name = alias->alias;
    }
    return {};
}

std::size_t AddressLength(std::uint16_t type) {
    return type == DnsTypeAaaa ? 16 : 4;
}

HostAddress AddressAt(std::span<const std::uint8_t> message, const Record& rec) {
    // The whole of the data is copied into a fixed array, so the length must have been checked
    // against AddressLength first, as ReadRecords does.
    const auto data = message.subspan(rec.dataAt, rec.length);
    if (rec.type == DnsTypeAaaa) {
        Ip6Address a{};
        std::copy(data.begin(), data.end(), a.begin());
        return HostAddress::V6(a);
    }
    IpAddress a{};
    std::copy(data.begin(), data.end(), a.begin());
    return HostAddress::V4(a);
}

DnsAnswer ReadRecords(std::span<const std::uint8_t> message, Reader& r, unsigned count,
                      const DnsQuestion& q) {
    std::vector<Record> records;
    for (unsigned a = 0; a < count; ++a) {
        // The count is the message's own claim: one that is too high ends as Malformed at the
        // first record that cannot be read.
        std::optional<Record> rec = ReadRecord(r);
        if (!rec)
            return {DnsStatus::Malformed, {}};
        // Applies whoever owns the record, so one address of the wrong length rejects the whole
        // answer.
        if (rec->type == q.type && rec->rclass == DnsClassIn &&
            rec->length != AddressLength(q.type))
            return {DnsStatus::BadAddressLength, {}};
        records.push_back(std::move(*rec));
    }
    const std::string chainEnd = ChainEnd(records, q.wireName);
    DnsAnswer answer{DnsStatus::NoAddress, {}};
    for (const Record& rec : records) {
        // Addresses under the name asked count even when an alias chain also starts there or ends
        // nowhere.
        const bool owned = rec.owner == q.wireName || (!chainEnd.empty() && rec.owner == chainEnd);
        if (rec.type == q.type && rec.rclass == DnsClassIn && owned)
            answer.addresses.push_back(AddressAt(message, rec));
    }
    if (!answer.addresses.empty())
        answer.status = DnsStatus::Found;
    return answer;
}

} // namespace

std::size_t BuildDnsQuery(std::string_view name, std::uint16_t id, DnsBuffer& buffer) {
    return BuildDnsQuery(name, id, DnsTypeA, buffer);
}

std::size_t BuildDnsQuery(std::string_view name, std::uint16_t id, std::uint16_t type,
                          DnsBuffer& buffer) {
    // The cap keeps all writes within the buffer: 255 characters take 257 bytes as labels, which
    // with the header, type and class makes 273.
    if (!NameFitsQuery(name) || name.size() > 255)
        return 0;
    // Clears what an earlier query left, and gives the record counts that are not set below their
    // zeros.
    buffer.fill(0);
    PutWord(buffer, 0, id);
    // Sets only the recursion-desired flag.
    PutWord(buffer, 2, 0x0100);
    PutWord(buffer, 4, 1);
    std::size_t cursor = HeaderSize;
    // Each length byte is reserved first and filled in when its label ends. For "a.bc", 1 goes to
    // offset 12, 2 to offset 14 and the closing zero to 17; the length returned is 22.
    std::size_t lengthAt = cursor++;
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
    PutWord(buffer, cursor, type);
    PutWord(buffer, cursor + 2, DnsClassIn);
    return cursor + 4;
}

std::optional<DnsQuestion> ReadDnsQuestion(std::span<const std::uint8_t> query) {
    Reader r(query.first(std::min(query.size(), DnsMessageSize)));
    const std::optional<std::uint16_t> id = r.Word();
    // Only the ID is taken from the header; the flags and counts are jumped over unread.
    if (!id || !r.Seek(HeaderSize))
        return std::nullopt;
    std::optional<std::string> name = r.Name();
    const std::optional<std::uint16_t> type = r.Word();
    if (!name || !type)
        return std::nullopt;
    return DnsQuestion{*id, std::move(*name), *type};
}

DnsAnswer ReadDnsAnswer(std::span<const std::uint8_t> message, const DnsQuestion& question) {
    const std::span<const std::uint8_t> bytes =
        message.first(std::min(message.size(), DnsMessageSize));
    Reader r(bytes);
    const std::optional<std::uint16_t> id = r.Word();
    const std::optional<std::uint16_t> flags = r.Word();
    const std::optional<std::uint16_t> questions = r.Word();
    const std::optional<std::uint16_t> answers = r.Word();
    if (!id || !flags || !questions || !answers || !r.Seek(HeaderSize))
        return {};
    // Until all of this matches, the status is NotAnAnswer, on which TDnsExchange drops the
    // datagram and goes on waiting. MatchesQuestion also moves the cursor past the question, to
    // where ReadRecords begins.
    if (*id != question.id || (*flags & ResponseBit) == 0 || (*flags & OpcodeBits) != 0 ||
        *questions != 1 || !MatchesQuestion(r, question))
        return {};
    // From here on the datagram is the answer to our question, whatever it says.
    if ((*flags & TruncatedBit) != 0)
        return {DnsStatus::Truncated, {}};
    const std::uint16_t code = *flags & ResponseCodeBits;
    if (code == NameErrorCode)
        return {DnsStatus::NameError, {}};
    if (code != 0)
        return {DnsStatus::ServerError, {}};
    return ReadRecords(bytes, r, *answers, question);
}

bool ReadDnsResponse(std::span<const std::uint8_t> message, const DnsQuestion& question,
                     IpAddress& addr) {
    const DnsAnswer answer = ReadDnsAnswer(message, question);
    // Found means at least one address, so back() has something to return, and with type A it is
    // an IPv4 one. On failure addr is left as it was.
    if (answer.status != DnsStatus::Found || question.type != DnsTypeA)
        return false;
    addr = answer.addresses.back().Ipv4();
    return true;
}

} // namespace net
