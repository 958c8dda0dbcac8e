// Any line typed into any kind of session window: every line it sends stays one protocol line
// of at most 510 bytes, and text typed as whole UTF-8 characters goes out as whole characters,
// however the command table composes it and wherever a long message is split.
#include "fuzz/FuzzCheck.h"
#include "irc/Outgoing.h"
#include "irc/RecordingDesktop.h"
#include "irc/Settings.h"
#include "support/FakeTcpDriver.h"
#include "support/ProgramState.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using fuzz::Require;

namespace {

// Whether `s` is a sequence of whole UTF-8 characters (the shortest form not checked: a cut
// is what this looks for).
bool WholeCharacters(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC0 ? 2
                                                  : 0;
        if (length == 0 || i + length > s.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

constexpr std::array<std::string_view, 4> Windows = {"", "#chat", "bob", "$list"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view window = Windows[data[0] % Windows.size()];
    // The input line holds at most 2048 bytes.
    const std::string typed(reinterpret_cast<const char*>(data + 1),
                            std::min<std::size_t>(size - 1, 2048));

    support::ResetProgramState();
    support::FakeTcpDriver driver;
    irctest::RecordingDesktop desktop;
    irc::installDesktopPort(&desktop);
    irc::NickName = (data[0] & 4) != 0 ? std::string(30, 'n') : std::string("me");
    irc::UserName = (data[0] & 8) != 0 ? std::string(60, 'u') : std::string("me");
    for (const std::string_view name : Windows)
        desktop.Add(name, (data[0] & 16) != 0 ? 20 : 200);

    irc::SendTypedLine(window, typed);

    const bool whole = WholeCharacters(typed);
    for (const std::string& line : driver.TakeWritten()) {
        Require(line.size() <= 510);
        Require(line.find_first_of("\r\n") == std::string::npos);
        Require(!whole || WholeCharacters(line));
    }
    for (const auto& w : desktop.windows)
        for (const std::string& line : w.lines)
            Require(!whole || WholeCharacters(line));
    support::ResetProgramState();
    return 0;
}
