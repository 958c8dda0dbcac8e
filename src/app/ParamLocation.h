#pragma once

namespace app {

// Finds the user's identity and the parameter file before it is read: the network identity
// when there is one (login name, full name, mail folder), otherwise the host account's names
// and the user's configuration folder. A file IRC.PRM in the current directory wins and is
// then used by its full path.
void LocateParams();

} // namespace app
