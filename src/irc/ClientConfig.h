#pragma once

#include <string>
#include <vector>

namespace irc {

// How the client proves its account to the server during registration.
enum class SaslMechanism { None, Plain, External };

// When a new line rings the terminal bell. Mentions covers private messages too: both are
// addressed to the user, and a ring for every channel line is too much for busy channels.
enum class BellPolicy { Mentions, All, None };

// A channel to join once logged in, with its key when it has one.
struct AutoJoin {
    std::string channel;
    std::string key;

    bool operator==(const AutoJoin&) const = default;
};

// The settings of zirc.conf, beside the four of IRC.PRM. Start-up fills them before the
// screen is taken; the protocol layer and the windows read them for the whole run. Paths are
// absolute once loaded (the loader resolves "~/" and names relative to the file's folder).
struct ClientConfig {
    // Nicks tried in order when the server refuses the nick name.
    std::vector<std::string> alternateNicks;
    std::vector<AutoJoin> autoJoin;
    // Protocol lines sent after login, in file order.
    std::vector<std::string> connectCommands;
    bool reconnect = true;
    // Lines sent at once before the pacing starts, then one per interval.
    int floodBurst = 5;
    int floodIntervalMs = 2000;
    SaslMechanism saslMechanism = SaslMechanism::None;
    std::string saslAccount;
    std::string saslPasswordFile;
    std::string saslCertFile;
    // Empty: the key is in the certificate file.
    std::string saslKeyFile;
    // Whether a failed SASL login ends registration rather than going on without it.
    bool saslRequired = false;
    std::string serverPasswordFile;
    BellPolicy bell = BellPolicy::Mentions;
    // False: formatting codes are removed from lines rather than drawn.
    bool showFormatting = true;
    bool timestamps = false;
    int scrollbackLines = 200;
    bool logging = false;
    // Empty: $XDG_STATE_HOME/zirc/logs (by default ~/.local/state/zirc/logs).
    std::string logFolder;

    bool operator==(const ClientConfig&) const = default;
};

// The settings of this run.
extern ClientConfig Config;

// Puts Config back to the defaults (tests, and before the file is read).
void ResetClientConfig();

} // namespace irc
