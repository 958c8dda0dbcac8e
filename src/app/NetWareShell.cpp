#include "app/NetWareShell.h"

namespace app {
namespace {

// Linux has no NetWare shell: no connection, and every request fails without touching the reply.
class NoNetWareShell final : public NetWareShell {
public:
    std::uint8_t ConnectionNumber() override { return 0; }
    std::uint8_t BinderyRequest(std::span<const std::uint8_t>, std::span<std::uint8_t>) override {
        return NoShellCompletionCode;
    }

private:
    static constexpr std::uint8_t NoShellCompletionCode = 0xFF;
};

NoNetWareShell hostShell;
NetWareShell* current = &hostShell;

} // namespace

NetWareShell& netWareShell() {
    return *current;
}

void installNetWareShell(NetWareShell* shell) {
    current = shell ? shell : &hostShell;
}

} // namespace app
