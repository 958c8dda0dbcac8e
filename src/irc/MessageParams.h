#pragma once

#include "base/ShortString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace irc {

// The parameters of one received line, read by the protocol's rule: blanks separate them, and
// one that begins with ":" is the last, running to the end of the line with its blanks. Every
// handler reads its words from here, so a colon a server chose to put before the last one never
// reaches a name, a mode or a shown text.
class TMessageParams {
public:
    // The protocol allows fifteen; a longer line keeps its rest in the fifteenth.
    static constexpr std::size_t Most = 15;

    // Reads the parameters of `text`, the line's read part after its command.
    void Parse(std::string_view text);

    std::size_t Count() const { return count_; }
    // Parameter i (from 0) without its colon; empty when the line has fewer.
    std::string_view operator[](std::size_t i) const;
    // True when the last parameter came behind a colon.
    bool LastTrailing() const { return trailing_; }
    std::string_view Last() const { return count_ == 0 ? std::string_view() : (*this)[count_ - 1]; }
    // The line from parameter i on as it came, but without the colon that marks the last
    // parameter: what "the rest of the line" shows. Empty when the line has fewer.
    base::String From(std::size_t i) const;

private:
    struct Span {
        std::uint8_t start = 0;
        std::uint8_t size = 0;
    };
    // Offsets rather than views, so that a copied line keeps parameters that point into its own
    // text.
    base::String text_;
    std::array<Span, Most> spans_{};
    std::uint8_t count_ = 0;
    bool trailing_ = false; // the last parameter came behind a colon
};

} // namespace irc
