// Feeds a line buffer arbitrary chunks of bytes and takes lines of arbitrary lengths from it,
// as the socket driver does. The bytes delivered, joined, must be exactly the bytes received
// without their line ends: nothing lost, nothing doubled, no line end handed out.
#include "fuzz/FuzzCheck.h"
#include "net/LineBuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using fuzz::Require;

namespace {

// The received bytes as lines: every line end (LF, CR LF, CR) becomes a single '\n'.
std::string Lines(std::string_view stream) {
    std::string out;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        const char c = stream[i];
        if (c == '\r' && i + 1 < stream.size() && stream[i + 1] == '\n')
            continue;
        out += c == '\r' ? '\n' : c;
    }
    return out;
}

// The input is a script: each step is a control byte followed by data. The control byte's low
// bits give the chunk length, its high bits how many bytes the reader asks for per piece.
class Script {
public:
    Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Done() const { return pos_ >= size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::string_view Take(std::size_t n) {
        n = std::min(n, size_ - pos_);
        const std::string_view r(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return r;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Takes pieces until the buffer wants more data, checking each against what was asked.
void Drain(net::LineBuffer& buffer, std::size_t most, std::string& delivered) {
    std::array<char, 512> dest{};
    for (;;) {
        const std::size_t before = buffer.Unread();
        const net::LineBuffer::Piece p = buffer.TakeLine(dest, most);
        if (!p.decided) {
            // Only the LF of a CR LF split across receives may have been dropped.
            Require(p.count == 0 && buffer.Unread() + 1 >= before);
            return;
        }
        Require(p.count <= most);
        Require(p.complete || p.count == most);
        // A piece always makes progress, so the reader can never spin on the same bytes.
        Require(buffer.Unread() < before);
        const std::string_view text(dest.data(), p.count);
        Require(text.find_first_of("\r\n") == std::string_view::npos);
        delivered.append(text);
        if (p.complete)
            delivered += '\n';
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Script script(data, size);
    // A small chunk makes the buffer move and grow its storage often.
    net::LineBuffer buffer(1 + script.Byte() % 64);
    std::string received;
    std::string delivered;
    while (!script.Done()) {
        const std::uint8_t control = script.Byte();
        const std::string_view chunk = script.Take(control & 0x1F);
        const std::size_t most = 1 + (control >> 5) * 36; // 1 to 253
        buffer.Append(chunk);
        received.append(chunk);
        const std::size_t waiting = buffer.Waiting(false);
        Require(waiting <= buffer.Unread());
        Drain(buffer, most, delivered);
    }
    // The connection ends: the rest of an unfinished line is handed out as it stands.
    Drain(buffer, 255, delivered);
    Require(buffer.Waiting(true) == buffer.Unread());
    std::array<char, 512> dest{};
    while (buffer.Unread() > 0) {
        const std::size_t n = buffer.TakeRest(dest, 255);
        Require(n > 0);
        const std::string_view text(dest.data(), n);
        Require(text.find_first_of("\r\n") == std::string_view::npos);
        delivered.append(text);
    }
    // Pieces cut at `most` carry no line end, so joining them rebuilds the stream's lines.
    std::string expected = Lines(received);
    Require(delivered == expected);
    return 0;
}
