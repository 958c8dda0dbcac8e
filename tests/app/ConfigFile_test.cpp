/*
 * Checks app::ParseConfig, which turns the text of a configuration file into an irc::ClientConfig
 * and a list of errors with line numbers. Most behaviour is held in one table: each row gives a
 * text, the changes it should make to the default settings and the errors it should report.
 * Separate tests pin the defaults themselves and make sure that error messages do not give away
 * channel keys or commands.
 */
#include "app/ConfigFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using app::ConfigError;
using app::ParseConfig;
using irc::ClientConfig;

// One row of the table. A row with errors can still change settings, because a refused line does
// not stop the lines around it from being read.
struct Case {
    const char* name;
    std::string text;
    // Changes the defaults into the expected settings.
    std::function<void(ClientConfig&)> expect;
    // Listed in the order they are reported, since the test compares them position by position.
    // Lines count from 1.
    std::vector<ConfigError> errors;
};

const std::vector<Case>& Cases() {
    // Some literals are split in two on purpose. A \x escape takes in every hex digit that
    // follows, so "\xBF" directly before "display" would swallow the d, and "\x01" before "b"
    // would swallow the b. The 510 characters allowed for a command are the 512 bytes of an IRC
    // line less its CR LF.
    static const std::vector<Case> cases = {
        {"empty text", "", [](ClientConfig&) {}, {}},
        {"comments and blank lines",
         "# a comment\n\n   \t\n  # indented comment = with equals\n",
         [](ClientConfig&) {},
         {}},
        {"every scalar key",
         "connect.reconnect = off\nflood.burst = 3\nflood.interval = 1.5\n"
         "sasl.mechanism = PLAIN\nsasl.account = jane\nsasl.password_file = /run/pw\n"
         "sasl.required = yes\nserver.password_file = ~/bnc.pw\ndisplay.bell = all\n"
         "display.formatting = strip\ndisplay.timestamps = on\ndisplay.scrollback = 1000\n"
         "log.enabled = true\nlog.folder = logs\nsasl.cert_file = c.pem\nsasl.key_file = k.pem\n",
         [](ClientConfig& c) {
             c.reconnect = false;
             c.floodBurst = 3;
             // Seconds in the text become whole milliseconds in the settings, so 1.5 gives 1500. A
             // fourth decimal, as in 0.1234, is refused in a later row although the value lies
             // within the range.
             c.floodIntervalMs = 1500;
             // The value's case does not matter here, PLAIN being taken like plain. Keys are
             // stricter: Display.Bell is reported as unknown further down.
             c.saslMechanism = irc::SaslMechanism::Plain;
             c.saslAccount = "jane";
             c.saslPasswordFile = "/run/pw";
             c.saslRequired = true;
             // The ~ stays as written; parsing does not expand it.
             c.serverPasswordFile = "~/bnc.pw";
             c.bell = irc::BellPolicy::All;
             // The setting is the reverse of the word: strip means that formatting is not shown.
             c.showFormatting = false;
             c.timestamps = true;
             c.scrollbackLines = 1000;
             c.logging = true;
             c.logFolder = "logs";
             c.saslCertFile = "c.pem";
             c.saslKeyFile = "k.pem";
         },
         {}},
        {"blanks around key, = and value; blanks inside the value kept",
         "  \tsasl.account\t=   jane doe \t\n",
         [](ClientConfig& c) { c.saslAccount = "jane doe"; },
         {}},
        {"CR LF line ends and a missing last line end",
         "display.bell = none\r\ndisplay.timestamps = on\r\n\r\nflood.burst = 9",
         [](ClientConfig& c) {
             // The CR must go before the value is looked at, or "none" would carry a control
             // character and be refused. The last line, flood.burst = 9, counts even without a
             // line end.
             c.bell = irc::BellPolicy::None;
             c.timestamps = true;
             c.floodBurst = 9;
         },
         {}},
        {"a byte order mark before the first key",
         "\xEF\xBB\xBF"
         "display.scrollback = 50\n",
         [](ClientConfig& c) { c.scrollbackLines = 50; },
         {}},
        {"a '#' after the start of a line belongs to the value",
         "connect.join = #zendrel\n",
         [](ClientConfig& c) {
             // Only a '#' that is the first non-blank character makes a comment; here it begins
             // the channel name. The empty second member means that no key was given.
             c.autoJoin = {{"#zendrel", ""}};
         },
         {}},
        {"list keys add up when repeated",
         "nick.alternates = jane_, jane2\nnick.alternates=[jane]\n"
         "connect.join = #a, &b secret ,+c\nconnect.join = #d k2\n"
         "connect.command = /msg NickServ identify x\nconnect.command = MODE jane +i\n",
         [](ClientConfig& c) {
             c.alternateNicks = {"jane_", "jane2", "[jane]"};
             // Commas part the items and blanks part a channel from its key, so " &b secret "
             // gives &b with the key secret, while "+c" has none. Items keep the order of the text
             // across repeated lines.
             c.autoJoin = {{"#a", ""}, {"&b", "secret"}, {"+c", ""}, {"#d", "k2"}};
             // A command is one item per line, kept whole with its blanks and with any leading
             // slash.
             c.connectCommands = {"/msg NickServ identify x", "MODE jane +i"};
         },
         {}},
        {"single keys: the last line wins",
         "flood.burst = 2\nflood.burst = 7\ndisplay.bell = none\ndisplay.bell = all\n",
         [](ClientConfig& c) {
             // The last valid line is what counts: in the row of bad values below, flood.burst = 4
             // survives the later 0, 101 and 3x.
             c.floodBurst = 7;
             c.bell = irc::BellPolicy::All;
         },
         {}},
        {"an empty path or account means the default",
         "log.folder = /x\nlog.folder =\nsasl.account=\n",
         [](ClientConfig&) {},
         {}},
        {"unknown keys, a missing '=' and a missing key",
         "nick = jane\nDisplay.Bell = all\ndisplay.timestamps on\n= on\nflood.burst = 4\n",
         [](ClientConfig& c) { c.floodBurst = 4; },
         {{1, "unknown key 'nick'"},
          {2, "unknown key 'Display.Bell'"},
          {3, "no '=' after the key"},
          {4, "no key before '='"}}},
        {"bad values keep the earlier value or the default",
         "flood.burst = 4\nflood.burst = 0\nflood.burst = 101\nflood.burst = 3x\n"
         "flood.interval = 0.05\nflood.interval = 61\nflood.interval = 1.\n"
         "flood.interval = 0.1234\nflood.interval = -1\ndisplay.scrollback = 0\n"
         "display.scrollback = 100001\ndisplay.bell = loud\ndisplay.formatting = hide\n"
         "connect.reconnect = maybe\nsasl.mechanism = scram\nlog.enabled =\n",
         [](ClientConfig& c) { c.floodBurst = 4; },
         {{2, "flood.burst: '0' is not a whole number from 1 to 100"},
          {3, "flood.burst: '101' is not a whole number from 1 to 100"},
          {4, "flood.burst: '3x' is not a whole number from 1 to 100"},
          {5, "flood.interval: '0.05' is not a number of seconds from 0.1 to 60"},
          {6, "flood.interval: '61' is not a number of seconds from 0.1 to 60"},
          {7, "flood.interval: '1.' is not a number of seconds from 0.1 to 60"},
          {8, "flood.interval: '0.1234' is not a number of seconds from 0.1 to 60"},
          {9, "flood.interval: '-1' is not a number of seconds from 0.1 to 60"},
          {10, "display.scrollback: '0' is not a whole number from 1 to 100000"},
          {11, "display.scrollback: '100001' is not a whole number from 1 to 100000"},
          {12, "display.bell: 'loud' is not one of mentions, all, none"},
          {13, "display.formatting: 'hide' is not show or strip"},
          {14, "connect.reconnect: 'maybe' is not on or off"},
          {15, "sasl.mechanism: 'scram' is not one of none, plain, external"},
          {16, "log.enabled: no value"}}},
        {"line numbers count comments, blanks and CR LF lines",
         "# one\r\n\r\nflood.burst = many\r\n",
         [](ClientConfig&) {},
         {{3, "flood.burst: 'many' is not a whole number from 1 to 100"}}},
        {"a refused list line adds none of its items",
         "nick.alternates = ok1\nnick.alternates = ok2, 2bad\nnick.alternates = ok3,,ok4\n"
         "connect.join = #a, b\nconnect.join = #a key with blanks\nconnect.join = #ok\n"
         "connect.join = #x,\n",
         [](ClientConfig& c) {
             // A list line is taken whole or not at all. The good name ok2 is dropped because 2bad
             // shares its line, and ok3 and ok4 fall with the empty name between them. In the same
             // way #a and #x are lost to their neighbours, leaving just ok1 and #ok.
             c.alternateNicks = {"ok1"};
             c.autoJoin = {{"#ok", ""}};
         },
         {{2, "nick.alternates: '2bad' is not a nick name"},
          {3, "nick.alternates: an empty name in the list"},
          {4, "connect.join: item 2 is not a channel name with an optional key"},
          {5, "connect.join: item 1 is not a channel name with an optional key"},
          {7, "connect.join: an empty item in the list"}}},
        {"control characters are refused, and a command longer than a protocol line",
         "sasl.account = a\x01"
         "b\nconnect.command = x\rPRIVMSG y\nconnect.command = " +
             std::string(511, 'a') + "\nconnect.command = " + std::string(510, 'b') + "\n",
         [](ClientConfig& c) { c.connectCommands = {std::string(510, 'b')}; },
         {{1, "sasl.account: a control character in the value"},
          {2, "connect.command: a control character in the value"},
          {3, "connect.command: longer than 510 characters"}}},
        {"a SASL mechanism without what it needs is refused at its line",
         "sasl.account = jane\nsasl.mechanism = plain\n",
         [](ClientConfig& c) { c.saslAccount = "jane"; },
         {{2, "sasl.mechanism: plain needs sasl.account and sasl.password_file"}}},
        {"external needs a certificate",
         "sasl.mechanism = external\nsasl.mechanism = External\nsasl.key_file = k\n",
         [](ClientConfig& c) { c.saslKeyFile = "k"; },
         {{2, "sasl.mechanism: external needs sasl.cert_file"}}},
        {"external with a certificate",
         "sasl.mechanism = external\nsasl.cert_file = me.pem\n",
         [](ClientConfig& c) {
             c.saslMechanism = irc::SaslMechanism::External;
             c.saslCertFile = "me.pem";
         },
         {}},
    };
    return cases;
}

TEST(ConfigFileTest, TableOfCases) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Starts from the defaults and compares the whole structure, so a key that also disturbs
        // some unrelated setting fails its row.
        ClientConfig expected;
        c.expect(expected);
        const app::ConfigParse parsed = ParseConfig(c.text);
        EXPECT_TRUE(parsed.config == expected);
        EXPECT_EQ(parsed.errors.size(), c.errors.size());
        // A wrong count does not end the test, so the loop stops at the shorter list: the errors
        // both have are still compared and nothing is read past an end.
        for (std::size_t i = 0; i < std::min(parsed.errors.size(), c.errors.size()); ++i) {
            EXPECT_EQ(parsed.errors[i].line, c.errors[i].line) << parsed.errors[i].message;
            EXPECT_EQ(parsed.errors[i].message, c.errors[i].message);
        }
    }
}

// The table builds its expectations from a default ClientConfig, so a changed default would go
// unnoticed there. The values are therefore spelled out here.
TEST(ConfigFileTest, TheDefaults) {
    const ClientConfig c;
    EXPECT_TRUE(c.alternateNicks.empty());
    EXPECT_TRUE(c.autoJoin.empty());
    EXPECT_TRUE(c.connectCommands.empty());
    EXPECT_TRUE(c.reconnect);
    EXPECT_EQ(c.floodBurst, 5);
    EXPECT_EQ(c.floodIntervalMs, 2000);
    EXPECT_EQ(c.saslMechanism, irc::SaslMechanism::None);
    EXPECT_FALSE(c.saslRequired);
    EXPECT_EQ(c.bell, irc::BellPolicy::Mentions);
    EXPECT_TRUE(c.showFormatting);
    EXPECT_FALSE(c.timestamps);
    EXPECT_EQ(c.scrollbackLines, 200);
    EXPECT_FALSE(c.logging);
    EXPECT_TRUE(c.logFolder.empty());
}

// A channel key in a refused line must not reach the terminal or a log through the message.
TEST(ConfigFileTest, MessagesNeverRepeatAChannelKeyOrACommand) {
    // Both lines have to be refused: "bad" does not start like a channel name, and \x7f is a
    // control character. The key stands with a good item as well as a bad one, so neither may be
    // quoted.
    const app::ConfigParse parsed =
        ParseConfig("connect.join = #ok hunter2, bad hunter2\n"
                    "connect.command = PRIVMSG NickServ :identify hunter2\x7f\n");
    // Without this the loop would pass on an empty list, having checked nothing.
    ASSERT_EQ(parsed.errors.size(), 2u);
    for (const ConfigError& e : parsed.errors)
        EXPECT_EQ(e.message.find("hunter2"), std::string::npos) << e.message;
}

} // namespace
