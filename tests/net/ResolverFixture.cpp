/*
 * Writes DNS messages byte by byte for resolver tests, forged or malformed ones included. A
 * message starts as a copy of the query, so ID and question match until Id changes the former;
 * Record then appends answers and keeps the header's count in step, and calls can be chained.
 */
#include "ResolverFixture.h"

namespace nettest {

Message::Message(const Bytes& query, std::uint16_t flags) : bytes_(query) {
    bytes_[2] = static_cast<std::uint8_t>(flags >> 8);
    bytes_[3] = static_cast<std::uint8_t>(flags & 0xFF);
}

Bytes Message::Labels(const std::string& name) {
    Bytes out;
    std::size_t start = 0;
    while (start < name.size()) {
        // The last label may have no dot after it: find gives npos and min turns that into the end
        // of the name. srv.example becomes 3 srv 7 example 0, and a closing dot adds no empty
        // label.
        const std::size_t dot = std::min(name.find('.', start), name.size());
        out.push_back(static_cast<std::uint8_t>(dot - start));
        out.insert(out.end(), name.begin() + static_cast<long>(start),
                   name.begin() + static_cast<long>(dot));
        start = dot + 1;
    }
    out.push_back(0);
    return out;
}

Message& Message::Record(const std::string& owner, std::uint16_t type, std::uint16_t rclass,
                         const Bytes& data) {
    const Bytes name = owner.empty() ? Bytes{0xC0, 0x0C} : Labels(owner);
    bytes_.insert(bytes_.end(), name.begin(), name.end());
    const std::uint8_t fixed[] = {static_cast<std::uint8_t>(type >> 8),
                                  static_cast<std::uint8_t>(type & 0xFF),
                                  static_cast<std::uint8_t>(rclass >> 8),
                                  static_cast<std::uint8_t>(rclass & 0xFF),
                                  0,
                                  0,
                                  0x0E,
                                  0x10,
                                  static_cast<std::uint8_t>(data.size() >> 8),
                                  static_cast<std::uint8_t>(data.size() & 0xFF)};
    bytes_.insert(bytes_.end(), std::begin(fixed), std::end(fixed));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    ++count_;
    // Bytes 6 and 7 are the answer count of the DNS header; without it a reader would not look for
    // the records appended.
    bytes_[6] = static_cast<std::uint8_t>(count_ >> 8);
    bytes_[7] = static_cast<std::uint8_t>(count_ & 0xFF);
    return *this;
}

Message& Message::Id(std::uint16_t id) {
    bytes_[0] = static_cast<std::uint8_t>(id >> 8);
    bytes_[1] = static_cast<std::uint8_t>(id & 0xFF);
    return *this;
}

} // namespace nettest
