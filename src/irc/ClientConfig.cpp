/*
 * Holds the program-wide settings and resets them by assigning a freshly defaulted object.
 */
#include "irc/ClientConfig.h"

namespace irc {

ClientConfig Config;

void ResetClientConfig() {
    Config = ClientConfig{};
}

} // namespace irc
