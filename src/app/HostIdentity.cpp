/*
 * Looks up the real user's account record and copies its login and full name into short strings.
 */
#include "app/HostIdentity.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace app {

base::String FullNameFromComment(std::string_view comment) {
    return base::String(comment.substr(0, comment.find(',')));
}

HostIdentity ReadHostIdentity() {
    HostIdentity id;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    // An unknown user can return 0 with found null, hence both tests; the strings found points to
    // live in buf.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found)
        return id;
    if (found->pw_name)
        id.loginName = found->pw_name;
    if (found->pw_gecos)
        id.fullName = FullNameFromComment(found->pw_gecos);
    return id;
}

} // namespace app
