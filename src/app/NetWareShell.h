#pragma once

#include <cstdint>
#include <span>

namespace app {

// The two services of a NetWare shell the program uses: the workstation's connection number
// (0 without a NetWare connection) and a bindery request, which fills the reply buffer and
// returns a completion code (0 = success). Tests install a fake shell to see the buffers.
class NetWareShell {
public:
    virtual ~NetWareShell() = default;
    virtual std::uint8_t ConnectionNumber() = 0;
    virtual std::uint8_t BinderyRequest(std::span<const std::uint8_t> request,
                                        std::span<std::uint8_t> reply) = 0;
};

// The shell in use: by default the host's, which has no NetWare.
NetWareShell& netWareShell();
// Installs a shell for the whole program (tests); nullptr restores the host's.
void installNetWareShell(NetWareShell* shell);

} // namespace app
