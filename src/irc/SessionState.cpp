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

const base::String& CurrentNick() {
    return NickName;
}

bool IsOwnNick(std::string_view name) {
    return state.Features.SameName(name, NickName);
}

} // namespace irc
