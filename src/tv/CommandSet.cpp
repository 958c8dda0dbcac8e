/*
 * Keeps one bit for each command below 256; higher commands test as present and ignore every
 * change, so a set for which IsEmpty is true still answers true to Has(300), and All differs from
 * it only in the low commands.
 */
#include "tv/CommandSet.h"

namespace tv {

TCommandSet::TCommandSet(std::initializer_list<std::uint16_t> commands) {
    for (const std::uint16_t c : commands)
        EnableCmd(c);
}

bool TCommandSet::Has(std::uint16_t command) const {
    return command >= 256 || bits_.test(command);
}

void TCommandSet::EnableCmd(std::uint16_t command) {
    if (command < 256)
        bits_.set(command);
}

void TCommandSet::DisableCmd(std::uint16_t command) {
    if (command < 256)
        bits_.reset(command);
}

void TCommandSet::EnableCmd(const TCommandSet& other) {
    bits_ |= other.bits_;
}

void TCommandSet::DisableCmd(const TCommandSet& other) {
    bits_ &= ~other.bits_;
}

TCommandSet TCommandSet::All() {
    TCommandSet s;
    s.bits_.set();
    return s;
}

} // namespace tv
