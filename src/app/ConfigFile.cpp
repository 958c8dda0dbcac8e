/*
 * Turns the text of the configuration file into a ClientConfig and a list of errors with line
 * numbers. ParseConfig cuts the text into lines, TakeLine splits each setting at its '=' and looks
 * the key up in the Keys table, and the setter found there checks the value and stores it. A bad
 * line is reported and parsing goes on, so the settings around it still count. Checks that span
 * several keys have to wait for the last line, which is why CheckSasl runs at the end.
 */
#include "app/ConfigFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace app {
namespace {

using irc::ClientConfig;
// An error message, or nothing when the value was taken.
using Outcome = std::optional<std::string>;

constexpr std::string_view Blanks = " \t";
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
// The longest line a server takes, without its CR LF.
constexpr std::size_t MaxCommandLength = 510;
constexpr std::size_t MaxChannelLength = 50;
constexpr int MaxNickLength = 30;

// The result is a view into s, so it lives no longer than the text behind it; a text of blanks
// alone gives an empty view.
std::string_view Trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(Blanks) - first + 1);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // Only A to Z change, whatever the locale; the bytes of multi-byte UTF-8 characters pass
    // through untouched.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

// A tab is let through because it counts as a blank; bytes from 0x80 up pass too, so UTF-8 text is
// accepted.
bool HasControl(std::string_view s) {
    return std::any_of(s.begin(), s.end(),
                       [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; });
}

std::string Quoted(std::string_view value) {
    return "'" + std::string(value) + "'";
}

// The comma-separated items of a value, trimmed; nothing when an item is empty.
std::optional<std::vector<std::string_view>> SplitItems(std::string_view value) {
    std::vector<std::string_view> items;
    for (;;) {
        // With no comma left, substr takes the whole rest and that item ends the loop. A trailing
        // comma leaves an empty rest, so "a,b," is refused just as "a,,b" is.
        const std::size_t comma = value.find(',');
        const std::string_view item = Trim(value.substr(0, comma));
        if (item.empty())
            return std::nullopt;
        items.push_back(item);
        if (comma == std::string_view::npos)
            return items;
        value.remove_prefix(comma + 1);
    }
}

std::optional<bool> ParseSwitch(std::string_view value) {
    const std::string v = Lower(value);
    if (v == "on" || v == "yes" || v == "true" || v == "1")
        return true;
    if (v == "off" || v == "no" || v == "false" || v == "0")
        return false;
    return std::nullopt;
}

std::optional<int> ParseWhole(std::string_view value, int min, int max) {
    int n = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // from_chars stops at the first character that is not part of the number, so the end check
    // refuses "12x"; a leading blank or '+' fails outright, and a number too large for int sets
    // ec.
    if (ec != std::errc{} || end != value.data() + value.size() || n < min || n > max)
        return std::nullopt;
    return n;
}

// Seconds with up to three decimals ("2", "0.5"), as milliseconds.
std::optional<int> ParseSecondsAsMs(std::string_view value, int minMs, int maxMs) {
    // Traced for "0.25": whole is "0", fraction is "25", and the loop adds 2 * 100 and 5 * 10 to
    // give 250. Both sides of a dot need a digit, so ".5" and "2." are refused.
    const std::size_t dot = value.find('.');
    const std::string_view whole = value.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? "" : value.substr(dot + 1);
    if (whole.empty() || fraction.size() > 3 || (dot != std::string_view::npos && fraction.empty()))
        return std::nullopt;
    // Limiting the whole seconds first keeps the multiplication below from overflowing. The exact
    // range is checked at the end: with a maximum of 60000, "60.5" passes here and fails there as
    // 60500.
    const std::optional<int> seconds = ParseWhole(whole, 0, maxMs / 1000);
    if (!seconds)
        return std::nullopt;
    int ms = *seconds * 1000;
    int scale = 100;
    for (const char c : fraction) {
        if (c < '0' || c > '9')
            return std::nullopt;
        ms += (c - '0') * scale;
        scale /= 10;
    }
    if (ms < minMs || ms > maxMs)
        return std::nullopt;
    return ms;
}

bool IsNickSpecial(char c) {
    return std::string_view("[]\\`_^{|}").find(c) != std::string_view::npos;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A letter or one of []\`_^{|} first, then those, digits and '-'.
bool IsNick(std::string_view s) {
    if (s.empty() || s.size() > MaxNickLength || !(IsLetter(s[0]) || IsNickSpecial(s[0])))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return IsLetter(c) || IsNickSpecial(c) || (c >= '0' && c <= '9') || c == '-';
    });
}

// Channel names hold no blank, comma or BEL and begin with one of the four channel prefixes.
bool IsChannel(std::string_view s) {
    return s.size() >= 2 && s.size() <= MaxChannelLength &&
           std::string_view("#&+!").find(s[0]) != std::string_view::npos &&
           s.find_first_of(" \t,\x07") == std::string_view::npos;
}

Outcome SetSwitch(bool& target, std::string_view value) {
    const std::optional<bool> v = ParseSwitch(value);
    if (!v)
        return Quoted(value) + " is not on or off";
    target = *v;
    return std::nullopt;
}

Outcome SetText(std::string& target, std::string_view value) {
    target = value;
    return std::nullopt;
}

Outcome SetAlternateNicks(ClientConfig& c, std::string_view value) {
    const auto items = SplitItems(value);
    if (!items)
        return std::string("an empty name in the list");
    // All names are checked before any is stored. Appending lets a repeated nick.alternates line
    // extend the list.
    for (const std::string_view nick : *items)
        if (!IsNick(nick))
            return Quoted(nick) + " is not a nick name";
    c.alternateNicks.insert(c.alternateNicks.end(), items->begin(), items->end());
    return std::nullopt;
}

// Items are "#channel" or "#channel key"; the key is never repeated in a message.
Outcome SetAutoJoin(ClientConfig& c, std::string_view value) {
    const auto items = SplitItems(value);
    if (!items)
        return std::string("an empty item in the list");
    std::vector<irc::AutoJoin> joins;
    for (std::size_t i = 0; i < items->size(); ++i) {
        const std::string_view item = (*items)[i];
        const std::size_t blank = item.find_first_of(Blanks);
        const std::string_view channel = item.substr(0, blank);
        const std::string_view key =
            blank == std::string_view::npos ? "" : Trim(item.substr(blank));
        // The key is all that follows the first blank, so a second word in it, as in "#a k1 k2",
        // refuses the item. The message gives the item's position and not its text, which could
        // contain a key.
        if (!IsChannel(channel) || key.find_first_of(Blanks) != std::string_view::npos)
            return "item " + std::to_string(i + 1) + " is not a channel name with an optional key";
        joins.push_back({std::string(channel), std::string(key)});
    }
    c.autoJoin.insert(c.autoJoin.end(), joins.begin(), joins.end());
    return std::nullopt;
}

Outcome AddConnectCommand(ClientConfig& c, std::string_view value) {
    if (value.size() > MaxCommandLength)
        return "longer than " + std::to_string(MaxCommandLength) + " characters";
    // Each connect.command line adds one command, kept in file order and not split at commas.
    c.connectCommands.emplace_back(value);
    return std::nullopt;
}

Outcome SetFloodBurst(ClientConfig& c, std::string_view value) {
    const std::optional<int> n = ParseWhole(value, 1, 100);
    if (!n)
        return Quoted(value) + " is not a whole number from 1 to 100";
    c.floodBurst = *n;
    return std::nullopt;
}

Outcome SetFloodInterval(ClientConfig& c, std::string_view value) {
    const std::optional<int> ms = ParseSecondsAsMs(value, 100, 60000);
    if (!ms)
        return Quoted(value) + " is not a number of seconds from 0.1 to 60";
    // The setting is written in seconds but stored in milliseconds: "0.5" becomes 500.
    c.floodIntervalMs = *ms;
    return std::nullopt;
}

Outcome SetSaslMechanism(ClientConfig& c, std::string_view value) {
    // Case does not matter in the value. Whether the account or files the mechanism needs are
    // present is left to CheckSasl, as their lines may come later.
    const std::string v = Lower(value);
    if (v == "none")
        c.saslMechanism = irc::SaslMechanism::None;
    else if (v == "plain")
        c.saslMechanism = irc::SaslMechanism::Plain;
    else if (v == "external")
        c.saslMechanism = irc::SaslMechanism::External;
    else
        return Quoted(value) + " is not one of none, plain, external";
    return std::nullopt;
}

Outcome SetBell(ClientConfig& c, std::string_view value) {
    const std::string v = Lower(value);
    if (v == "mentions")
        c.bell = irc::BellPolicy::Mentions;
    else if (v == "all")
        c.bell = irc::BellPolicy::All;
    else if (v == "none")
        c.bell = irc::BellPolicy::None;
    else
        return Quoted(value) + " is not one of mentions, all, none";
    return std::nullopt;
}

Outcome SetFormatting(ClientConfig& c, std::string_view value) {
    const std::string v = Lower(value);
    if (v != "show" && v != "strip")
        return Quoted(value) + " is not show or strip";
    c.showFormatting = v == "show";
    return std::nullopt;
}

Outcome SetScrollback(ClientConfig& c, std::string_view value) {
    const std::optional<int> n = ParseWhole(value, 1, 100000);
    if (!n)
        return Quoted(value) + " is not a whole number from 1 to 100000";
    c.scrollbackLines = *n;
    return std::nullopt;
}

// One row of the key table: a new setting takes a row in Keys and a setter that returns an error
// text or nothing. The setter's text leaves out the key, since TakeLine puts the name in front.
struct Key {
    std::string_view name;
    // Whether `key =` with nothing after it is taken (it then means the default).
    bool emptyAllowed;
    Outcome (*set)(ClientConfig&, std::string_view);
};

// clang-format off
constexpr std::array Keys = {
    Key{"nick.alternates", false, SetAlternateNicks},
    Key{"connect.join", false, SetAutoJoin},
    Key{"connect.command", false, AddConnectCommand},
    Key{"connect.reconnect", false, [](ClientConfig& c, std::string_view v) { return SetSwitch(c.reconnect, v); }},
    Key{"flood.burst", false, SetFloodBurst},
    Key{"flood.interval", false, SetFloodInterval},
    Key{"sasl.mechanism", false, SetSaslMechanism},
    Key{"sasl.account", true, [](ClientConfig& c, std::string_view v) { return SetText(c.saslAccount, v); }},
    Key{"sasl.password_file", true, [](ClientConfig& c, std::string_view v) { return SetText(c.saslPasswordFile, v); }},
    Key{"sasl.cert_file", true, [](ClientConfig& c, std::string_view v) { return SetText(c.saslCertFile, v); }},
    Key{"sasl.key_file", true, [](ClientConfig& c, std::string_view v) { return SetText(c.saslKeyFile, v); }},
    Key{"sasl.required", false, [](ClientConfig& c, std::string_view v) { return SetSwitch(c.saslRequired, v); }},
    Key{"server.password_file", true, [](ClientConfig& c, std::string_view v) { return SetText(c.serverPasswordFile, v); }},
    Key{"display.bell", false, SetBell},
    Key{"display.formatting", false, SetFormatting},
    Key{"display.timestamps", false, [](ClientConfig& c, std::string_view v) { return SetSwitch(c.timestamps, v); }},
    Key{"display.scrollback", false, SetScrollback},
    Key{"log.enabled", false, [](ClientConfig& c, std::string_view v) { return SetSwitch(c.logging, v); }},
    Key{"log.folder", true, [](ClientConfig& c, std::string_view v) { return SetText(c.logFolder, v); }},
};
// clang-format on

const Key* FindKey(std::string_view name) {
    // The match is exact, so key names are case-sensitive, unlike values such as "on". The pointer
    // leads into the constant table and stays valid.
    const auto it =
        std::find_if(Keys.begin(), Keys.end(), [name](const Key& k) { return k.name == name; });
    return it == Keys.end() ? nullptr : &*it;
}

// One `key = value` line, without its line end; an error message when it is not taken.
Outcome TakeLine(ClientConfig& config, std::string_view line, std::string& keyName) {
    // Only the first '=' splits the line, so a value may contain more of them.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::string("no '=' after the key");
    // The name goes back through the parameter because ParseConfig needs to know which key was
    // taken.
    keyName = Trim(line.substr(0, eq));
    if (keyName.empty())
        return std::string("no key before '='");
    const Key* key = FindKey(keyName);
    if (!key)
        return "unknown key " + Quoted(keyName);
    const std::string_view value = Trim(line.substr(eq + 1));
    if (HasControl(value))
        return keyName + ": a control character in the value";
    if (value.empty() && !key->emptyAllowed)
        return keyName + ": no value";
    // Work on a copy so that a refused value leaves nothing half set.
    ClientConfig changed = config;
    if (Outcome error = key->set(changed, value))
        return keyName + ": " + *error;
    config = std::move(changed);
    return std::nullopt;
}

// A mechanism that lacks what it needs is refused at its line, so registration is never
// started with half a login.
void CheckSasl(ConfigParse& result, int mechanismLine) {
    // Needs all lines to have been read, since sasl.account may stand below sasl.mechanism. Empty
    // values count as missing, so "sasl.account =" does not satisfy plain.
    irc::ClientConfig& c = result.config;
    std::string missing;
    if (c.saslMechanism == irc::SaslMechanism::Plain &&
        (c.saslAccount.empty() || c.saslPasswordFile.empty()))
        missing = "plain needs sasl.account and sasl.password_file";
    else if (c.saslMechanism == irc::SaslMechanism::External && c.saslCertFile.empty())
        missing = "external needs sasl.cert_file";
    if (missing.empty())
        return;
    // With the mechanism back at none, the other settings are kept, and the error points at the
    // last line that set a mechanism.
    c.saslMechanism = irc::SaslMechanism::None;
    result.errors.push_back({mechanismLine, "sasl.mechanism: " + missing});
}

} // namespace

ConfigParse ParseConfig(std::string_view text) {
    ConfigParse result;
    // Left in place, the mark would become part of the first key name, or hide a leading '#'.
    if (text.starts_with(Utf8Bom))
        text.remove_prefix(Utf8Bom.size());
    int lineNumber = 0;
    int mechanismLine = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        // The last line may lack its line feed; then everything left is removed and the loop ends.
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        // Trim strips spaces and tabs only, so the CR of a CR LF ending has to go first.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line = Trim(line);
        // Skipped lines have been counted already, so error numbers match the file. A '#' further
        // along a line does not start a comment.
        if (line.empty() || line.starts_with('#'))
            continue;
        std::string keyName;
        if (Outcome error = TakeLine(result.config, line, keyName))
            result.errors.push_back({lineNumber, std::move(*error)});
        else if (keyName == "sasl.mechanism")
            mechanismLine = lineNumber;
    }
    CheckSasl(result, mechanismLine);
    return result;
}

} // namespace app
