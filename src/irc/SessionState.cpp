/*
 * Keeps one session state, handed out by reference; a reset shows through references that callers
 * already hold.
 */
#include "irc/SessionState.h"

#include "irc/Settings.h"

namespace irc {
namespace {

TSessionState state;

} // namespace

TSessionState& session() {
    return state;
}

void ResetSessionState() {
    state = TSessionState{};
}

bool IsOwnNick(std::string_view name) {
    return state.Features.SameName(name, NickName);
}

} // namespace irc
