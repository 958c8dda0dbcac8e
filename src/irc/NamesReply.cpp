#include "irc/NamesReply.h"

#include "base/TextUtil.h"
#include "irc/SessionState.h"
#include "irc/ShownText.h"

namespace irc {
namespace {

// A last word with no blank after it may be a name that the read has cut in two.
bool NameMayBeCut(const TIrcLine& l) {
    return !l.Complete && l.Text.view().find(' ') == std::string_view::npos;
}

} // namespace

void AddNames(TIrcLine& l) {
    for (;;) {
        if (NameMayBeCut(l))
            ContinueLine(l);
        // A full read of one word is a name however it goes on.
        if (NameMayBeCut(l) && l.Text.size() < base::String::Capacity)
            break;
        base::String name;
        base::SplitFirstWord(name, l.Text);
        // A refill that ends at a blank leaves no name; an empty entry would be a blank row.
        if (!name.empty())
            session().Members.Add(l.Target, name);
        if (!ContinueLine(l))
            break;
    }
    if (!l.Complete)
        l.Rest = TLineRest::Names;
}

// "353 me = #chat :@op +voiced plain": the kind of channel ("=" public, "*" private, "@"
// secret) changes nothing of how its names are listed.
void OnNamesReply(TIrcLine& l) {
    const std::string_view channel = l.Params[2];
    if (channel.empty())
        return;
    l.Text = l.Params.From(3);
    if (session().Members.IsIn(channel)) {
        l.Target = base::LowerCase(channel);
        return AddNames(l);
    }
    l.Target = SessionName;
    ShowLine(base::String(Notice) + "Names on " + channel + ": ", l);
}

} // namespace irc
