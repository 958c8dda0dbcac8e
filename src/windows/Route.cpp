#include "windows/Route.h"

#include "irc/SessionState.h"
#include "tv/Desktop.h"
#include "tv/Event.h"
#include "tv/Program.h"
#include "tv/View.h"

namespace windows {

bool NameMatches(std::string_view windowName, std::string_view name) {
    // Names arrive lowercased as windows keep theirs, so most are equal byte for byte.
    return windowName == name || irc::session().Features.SameName(windowName, name);
}

tv::TView* SendToDesktop(std::uint16_t command, void* info) {
    return tv::Message(tv::TProgram::deskTop, tv::evBroadcast, command, info);
}

} // namespace windows
