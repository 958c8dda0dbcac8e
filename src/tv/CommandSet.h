#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace tv {

// A set of commands 0..255. Commands from 256 up cannot be held: they count as always in the
// set, because only the low commands can be disabled.
class TCommandSet {
public:
    TCommandSet() = default;
    TCommandSet(std::initializer_list<std::uint16_t> commands);

    bool Has(std::uint16_t command) const;
    void EnableCmd(std::uint16_t command);
    void DisableCmd(std::uint16_t command);
    void EnableCmd(const TCommandSet& other);
    void DisableCmd(const TCommandSet& other);
    bool IsEmpty() const { return bits_.none(); }
    // All commands 0..255 in the set.
    static TCommandSet All();

    friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

private:
    std::bitset<256> bits_;
};

} // namespace tv
