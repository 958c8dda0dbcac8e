#include "irc/IrcLine.h"

#include "base/TextUtil.h"
#include "base/TextWidth.h"
#include "irc/DesktopPort.h"
#include "irc/HeldInput.h"
#include "irc/Settings.h"
#include "irc/ShownText.h"
#include "net/TcpDriver.h"

#include <algorithm>
#include <optional>
#include <string>

namespace irc {
namespace {

constexpr std::size_t MaxRead = base::String::Capacity;

// Lines kept while the shell ran come first: they arrived before anything still in the driver.
void Read(base::String& into, std::size_t most, bool& complete) {
    if (HeldInput.Waiting())
        return HeldInput.Read(into, most, complete);
    net::TcpRead(into, static_cast<std::uint8_t>(most), ReadTimeoutSeconds, complete, IrcSocket);
}

// Received bytes are waiting, so a read returns without waiting for the server.
bool MoreArrived() {
    return HeldInput.Waiting() || net::TcpDataWaiting(IrcSocket);
}

// Continuation lines are indented by as many columns as the prefix is drawn in, so that they
// line up under the text also behind a nick with accented or wide characters.
void BlankOut(base::String& s) {
    static const std::string blanks(base::String::Capacity, ' ');
    s.assign(std::string_view(blanks).substr(0, static_cast<std::size_t>(base::TextWidth(s))));
}

// Where one text goes: a window name, which gives way to the "IRC session" window's empty name
// once no window of that name has taken a line. MentionsUser, when known, holds for Text as it
// stands, so only until a line of it has been taken.
struct TOffer {
    std::string_view Target;
    const base::String& Prefix;
    base::String& Text;
    std::optional<bool> MentionsUser;
};

bool OfferTo(const TOffer& offer) {
    if (offer.MentionsUser)
        return desktopPort().OfferMessage(offer.Target, offer.Prefix, offer.Text,
                                          *offer.MentionsUser);
    return desktopPort().OfferText(offer.Target, offer.Prefix, offer.Text);
}

// Offers one display line of the text; when no window of that name takes it, the "IRC session"
// window, which then has the rest as well.
bool Offer(TOffer& offer) {
    bool taken = OfferTo(offer);
    if (!taken && !offer.Target.empty()) {
        offer.Target = SessionName;
        taken = OfferTo(offer);
    }
    offer.MentionsUser.reset();
    return taken;
}

// Takes the start of a character cut off at the end of an unfinished line's text.
base::ShortString<3> TakeCutCharacter(TIrcLine& line) {
    if (line.Complete)
        return {};
    const std::size_t n = base::IncompleteUtf8Tail(line.Text);
    const base::ShortString<3> cut(line.Text.view().substr(line.Text.size() - n));
    line.Text.resize(line.Text.size() - n);
    return cut;
}

// The \x01 marks around a CTCP message, wherever a read has put them.
void DropCtcpMarks(base::String& text) {
    std::size_t kept = 0;
    for (const char c : text)
        if (c != '\x01')
            text[kept++] = c;
    text.resize(kept);
}

// The first word of a text, after any blanks before it.
std::string_view FirstWordOf(std::string_view text) {
    const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
    return text.substr(start, text.find(' ', start) - start);
}

// A-Z lowered in place, as every received name and command is compared.
template <std::size_t N> void Lower(base::ShortString<N>& s) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] >= 'A' && s[i] <= 'Z')
            s[i] = static_cast<char>(s[i] + 32);
}

// ShowLine's work; `mentionsUser` goes with the first display line when known.
void ShowPieces(std::string_view prefix, TIrcLine& line, std::optional<bool> mentionsUser) {
    base::String localPrefix(prefix);
    TOffer route{line.Target, localPrefix, line.Text, mentionsUser};
    do {
        // While the rest of the line has not come, a character whose first bytes end what has
        // come is kept back, so that its bytes are shown together once the rest is read.
        if (line.Ctcp)
            DropCtcpMarks(line.Text);
        const base::ShortString<3> held = TakeCutCharacter(line);
        if (line.Text.empty() && !held.empty()) {
            line.Text = held;
            break;
        }
        const std::size_t before = line.Text.size();
        const bool taken = Offer(route);
        const std::size_t left = line.Text.size();
        line.Text += held;
        if (!taken)
            return SkipRestOfLine(line);
        if (left != 0 && left == before)
            return SkipRestOfLine(line);
        // The prefix turns to blanks only for lines still to come.
        if (!line.Text.empty() || !line.Complete)
            BlankOut(localPrefix);
    } while (ContinueLine(line));
    if (!line.Complete) {
        line.Rest = TLineRest::Show;
        line.Indent = localPrefix;
    }
}

} // namespace

void ParseIrcLine(TIrcLine& line) {
    line.Prefix.clear();
    if (line.Text.starts_with(':')) {
        // The prefix runs to the first blank; the text goes on after the blanks behind it.
        const std::string_view text = line.Text.view();
        const std::size_t end = std::min(text.find(' '), text.size());
        line.Prefix = text.substr(1, end - 1);
        line.Text.erase(0, std::min(text.find_first_not_of(' ', end), text.size()));
    }
    line.Nick.clear();
    const std::size_t bang = line.Prefix.view().find('!');
    if (bang != std::string_view::npos)
        line.Nick = line.Prefix.view().substr(0, bang);
    // The words are read in place: this runs for every line received.
    const std::string_view text = line.Text.view();
    const std::string_view command = FirstWordOf(text);
    line.Command = command;
    Lower(line.Command);
    line.Params.Parse(text.substr(static_cast<std::size_t>(command.end() - text.begin())));
    line.Target = line.Params[0];
    Lower(line.Target);
}

void ReadIrcLine(TIrcLine& line) {
    Read(line.Text, MaxRead, line.Complete);
    if (DebugMode)
        desktopPort().ShowRawLine(line.Text);
    ParseIrcLine(line);
}

bool ContinueLine(TIrcLine& line) {
    if (!line.Complete && line.Text.size() < MaxRead && MoreArrived()) {
        base::String more;
        Read(more, MaxRead - line.Text.size(), line.Complete);
        line.Text += more;
    }
    return !line.Text.empty() || (!line.Complete && MoreArrived());
}

void SkipRestOfLine(TIrcLine& line) {
    line.Rest = TLineRest::Drop;
    while (!line.Complete && MoreArrived()) {
        base::String rest;
        Read(rest, MaxRead, line.Complete);
        // A read that delivers nothing and no line end means the connection has nothing more.
        if (rest.empty() && !line.Complete)
            break;
    }
}

void ShowText(std::string_view name, std::string_view prefix, std::string_view text) {
    base::String localPrefix(prefix);
    base::String localText(text);
    TOffer route{name, localPrefix, localText, std::nullopt};
    for (;;) {
        const std::size_t before = localText.size();
        if (!Offer(route))
            return;
        // A window that takes the offer but shows nothing would otherwise hold the loop forever.
        if (localText.empty() || localText.size() == before)
            return;
        BlankOut(localPrefix);
    }
}

void ShowLine(std::string_view prefix, TIrcLine& line) {
    ShowPieces(prefix, line, std::nullopt);
}

void ShowLine(std::string_view prefix, TIrcLine& line, bool mentionsUser) {
    // Only a whole plain text is the text that was searched: a read cut inside a character,
    // or a CTCP message's marks, change it before it is shown.
    const bool searched = line.Complete && !line.Ctcp;
    ShowPieces(prefix, line, searched ? std::optional(mentionsUser) : std::nullopt);
}

} // namespace irc
