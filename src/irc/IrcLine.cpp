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

// What follows the command word, blanks first (Parse skips them).
std::string_view AfterCommand(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    const std::size_t end = start == std::string_view::npos ? start : text.find(' ', start);
    return end == std::string_view::npos ? std::string_view() : text.substr(end);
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
        base::SplitFirstWord(line.Prefix, line.Text);
        line.Prefix.erase(0, 1);
    }
    line.Nick.clear();
    const std::size_t bang = line.Prefix.view().find('!');
    if (bang != std::string_view::npos)
        line.Nick = line.Prefix.view().substr(0, bang);
    line.Command = base::LowerCase(base::WordOf(line.Text, 1));
    line.Params.Parse(AfterCommand(line.Text));
    line.Target = base::LowerCase(line.Params[0]);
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
