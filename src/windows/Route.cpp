#include "windows/Route.h"

#include "base/TextUtil.h"
#include "tv/Desktop.h"
#include "tv/Event.h"
#include "tv/Program.h"
#include "tv/View.h"

namespace windows {
namespace {

tv::TView* SendRoute(std::uint16_t command, std::string_view target, std::string_view text) {
    base::String copy(text);
    TRouteInfo route;
    route.Target = target;
    route.Text = &copy;
    return SendToDesktop(command, &route);
}

} // namespace

bool NameMatches(std::string_view windowName, std::string_view name) {
    return base::SameName(windowName, name);
}

tv::TView* SendToDesktop(std::uint16_t command, void* info) {
    return tv::Message(tv::TProgram::deskTop, tv::evBroadcast, command, info);
}

tv::TView* SendNameAdd(std::string_view channel, std::string_view nick) {
    return SendRoute(cmNameAdd, channel, nick);
}

tv::TView* SendNameRemove(std::string_view channel, std::string_view nick) {
    return SendRoute(cmNameRemove, channel, nick);
}

tv::TView* SendNameChange(std::string_view oldNick, std::string_view newNick) {
    return SendRoute(cmNameChange, oldNick, newNick);
}

} // namespace windows
