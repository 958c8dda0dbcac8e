/*
 * Strips control characters from the three login names, rewriting the shared settings in place.
 */
#include "app/LoginNames.h"

#include "irc/Settings.h"

namespace app {

base::String WithoutControls(std::string_view text) {
    base::String clean;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE9 would compare as negative and be dropped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F)
            clean += c;
    }
    return clean;
}

void CleanLoginNames() {
    irc::UserName = WithoutControls(irc::UserName.view());
    irc::FullName = WithoutControls(irc::FullName.view());
    irc::NickName = WithoutControls(irc::NickName.view());
}

} // namespace app
