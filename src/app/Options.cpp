/*
 * Turns the command line's options into a request and then carries it out. ReadOptions only
 * decides and prints nothing; CarryOutOptions does the printing and gives the exit status, or no
 * value when the program should go on.
 */
#include "app/Options.h"

#include <string_view>

namespace app {
namespace {

constexpr std::string_view Synopsis = "Usage: zirc [OPTION]... [NICK [HOST[:[+]PORT]]]\n";

// A long option that takes no argument but was given one ("--help=x") names itself alone.
OptionRequest LongOption(std::string_view word) {
    // Without a '=' find gives npos, and substr then takes the whole word.
    const std::string_view name = word.substr(0, word.find('='));
    OptionRequest request;
    if (name == "--help" || name == "--version") {
        // The sizes differ only when a '=' was found: "--help=x" has 8 characters against 6 for
        // its name. An empty argument, "--help=", is refused too.
        if (name.size() != word.size()) {
            request.action = OptionAction::UsageError;
            request.problem = "option '" + std::string(name) + "' doesn't allow an argument";
        } else {
            request.action = name == "--help" ? OptionAction::Help : OptionAction::Version;
        }
        return request;
    }
    request.action = OptionAction::UsageError;
    request.problem = "unrecognized option '" + std::string(word) + "'";
    return request;
}

bool Print(std::FILE* stream, std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    // The text may still sit in the stream's buffer after fwrite, so a full device can show up
    // only at the flush. The flush comes first in the condition and so runs even after a short
    // write.
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

} // namespace

OptionRequest ReadOptions(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        // Must come before the "--" prefix test below, which would report it as an unrecognized
        // option. For "-- -h" the loop ends here and the result is Run.
        if (arg == "--")
            break;
        if (arg == "-h")
            return {OptionAction::Help, {}};
        if (arg == "-V")
            return {OptionAction::Version, {}};
        if (arg.starts_with("--"))
            return LongOption(arg);
    }
    // The default request: action Run and no problem text.
    return {};
}

std::string HelpText() {
    return std::string(Synopsis) +
           "A full-screen text-mode IRC client for Linux terminals.\n"
           "\n"
           "NICK replaces the nick name and HOST the IRC server of the parameter file for\n"
           "this run only. HOST is a name or address, optionally followed by a colon and a\n"
           "port from 1 to 65535 (6667 when none is given); a \"+\" before the port asks for\n"
           "an encrypted connection. Other words beginning with a single \"-\" are ignored.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "  -V, --version  print the version and exit\n"
           "  --             end of options: the words after it are NICK and HOST\n"
           "\n"
           "Exit status: 0 when the program ends normally, 1 when it cannot run here,\n"
           "2 for a wrong command line.\n"
           "\n"
           "The keys, files and environment are described in zirc(1).\n";
}

std::string VersionText() {
    return "zirc (Zendrel IRC) " ZIRC_VERSION "\n";
}

std::string UsageText() {
    return std::string(Synopsis) + "Try 'zirc --help' for more information.\n";
}

std::optional<int> CarryOutOptions(const OptionRequest& request, std::FILE* out, std::FILE* err) {
    switch (request.action) {
    case OptionAction::Run:
        return std::nullopt;
    case OptionAction::Help:
    case OptionAction::Version: {
        const std::string text = request.action == OptionAction::Help ? HelpText() : VersionText();
        if (Print(out, text))
            return 0;
        // "zirc --help >/dev/full" must not look like success.
        Print(err, "zirc: write error\n");
        return 1;
    }
    case OptionAction::UsageError:
        // The status is 2 whether or not the message could be written.
        Print(err, "zirc: " + request.problem + "\n" + UsageText());
        return 2;
    }
    return std::nullopt;
}

} // namespace app
