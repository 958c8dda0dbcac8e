/*
 * Fills in the user's names and picks the parameter file's path, so it must run before LoadParams.
 * A non-empty network ID selects the mail folder, an empty one the host account. The names are
 * defaults, which LoadParams replaces once it has read the file.
 */
#include "app/ParamLocation.h"

#include "app/HostIdentity.h"
#include "app/NetWare.h"
#include "app/Params.h"
#include "app/PathUtil.h"
#include "irc/Settings.h"
#include "platform/Files.h"

namespace app {
namespace {

// The mail folder of a bindery object: its ID without leading zeros under SYS:MAIL\.
base::String MailFolder(base::String idText) {
    while (idText.starts_with('0'))
        idText.erase(0, 1);
    return "SYS:MAIL\\" + idText + "\\";
}

} // namespace

void LocateParams() {
    PrmDir.clear();
    base::String idText;
    if (const std::uint8_t connection = GetConnectionNumber(); connection != 0)
        GetConnectionInfo(connection, idText, irc::UserName);

    if (!idText.empty()) {
        PrmDir = MailFolder(idText);
        irc::FullName = ReadIdentification(irc::UserName.view());
    } else {
        const HostIdentity host = ReadHostIdentity();
        irc::UserName = host.loginName;
        irc::FullName = host.fullName;
        PrmDir = platform::ConfigDir();
    }

    // The fallback path is joined as std::string: a base::String would cut it at 255 bytes and
    // hide the excess from SetPrmPath.
    if (FileExists(ParamFileName))
        SetPrmPath(platform::FullPath(ParamFileName));
    else
        SetPrmPath(PrmDir.str() + std::string(ParamFileName));
}

} // namespace app
