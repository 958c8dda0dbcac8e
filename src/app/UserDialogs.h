#pragma once

namespace app {

// The four prompts behind the Join, Invite only channel, Query and Nick commands. Each runs
// the framework's input box and acts only when it ends with OK.
void JoinDialog();
void InviteOnlyDialog();
void QueryDialog();
void NickDialog();

} // namespace app
