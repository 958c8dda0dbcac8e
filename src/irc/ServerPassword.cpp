/*
 * Sends the configured server password as one PASS line and explains a password refusal. Both
 * functions test the same setting: with no file named, nothing is sent and a refusal turns into
 * advice to set one.
 */
#include "irc/ServerPassword.h"

#include "base/TextUtil.h"
#include "irc/ClientConfig.h"
#include "irc/Outgoing.h"
#include "platform/SecretFile.h"

#include <string>

namespace irc {

void SendServerPassword() {
    if (Config.serverPasswordFile.empty())
        return;
    platform::SecretRead read = platform::ReadSecretFile(Config.serverPasswordFile);
    if (!read.ok) {
        ShowText("", "-- ", "Server password not sent: " + read.error);
        return;
    }
    // The colon keeps a password with blanks, or one beginning with ':', in one parameter.
    std::string line = "PASS :" + read.secret;
    SendLine(line);
    // The secret now sits in two strings, the composed line and the read result, so both are
    // wiped.
    platform::WipeSecret(line);
    platform::WipeSecret(read.secret);
}

void ShowPasswordRefused(const TIrcLine& line) {
    // The reason is the third word onwards: "464 me :Bad password" gives "Bad password".
    const std::string reason = base::WithoutColon(base::WordsFrom(line.Text, 3)).str();
    if (Config.serverPasswordFile.empty())
        ShowText("", "-- ",
                 "The server wants a password (" + reason +
                     "): put it in a file of its own and name that file as "
                     "server.password_file in zirc.conf");
    else
        ShowText("", "-- ",
                 "The server refused the password from " + Config.serverPasswordFile + " (" +
                     reason + ")");
}

} // namespace irc
