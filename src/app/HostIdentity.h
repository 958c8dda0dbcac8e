#pragma once

#include "base/ShortString.h"

namespace app {

// The identity of the account the program runs under, standing in for the network's where
// there is none: the login name and the full name from the account database.
struct HostIdentity {
    base::String loginName;
    base::String fullName;
};

// The full name is the comment field up to its first comma, where the other contact details
// of the account begin.
base::String FullNameFromComment(std::string_view comment);
// Empty fields when the account cannot be looked up.
HostIdentity ReadHostIdentity();

} // namespace app
