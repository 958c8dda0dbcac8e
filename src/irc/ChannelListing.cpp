#include "irc/ChannelListing.h"

#include "base/TextUtil.h"
#include "irc/DesktopPort.h"

#include <string_view>

namespace irc {
namespace {

constexpr std::string_view ListName = "$list";
constexpr std::string_view ListTitle = "Listing window";

void OpenListingWindow() {
    desktopPort().OpenSession(ListTitle, ListName);
}

base::String Columns(std::string_view channel, std::string_view users, std::string_view topic) {
    return base::PadRight(channel, 20) + base::PadRight(users, 8) + topic;
}

} // namespace

// A fresh listing replaces the last one. Its header names the columns the entries are shown in,
// whatever words the server put in its own.
void OnListStart(TIrcLine&) {
    desktopPort().CloseSessions(ListName);
    OpenListingWindow();
    ShowText(ListName, "", Columns("Channel", "Users", "Topic"));
}

// "322 me #chat 12 :About chatting".
void OnListEntry(TIrcLine& l) {
    if (!desktopPort().SessionExists(ListName))
        OpenListingWindow();
    ShowText(ListName, "", Columns(l.Params[1], l.Params[2], l.Params.From(3)));
}

void OnListEnd(TIrcLine& l) {
    ShowText(ListName, "", l.Params.Last());
}

} // namespace irc
