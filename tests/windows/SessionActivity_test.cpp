// Mentions and activity: which lines a session window highlights, and what it remembers of the
// lines that came while it did not have the focus.
#include "SessionFixture.h"
#include "tv/MsgBox.h"
#include "windows/Activity.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace windowstest {
namespace {

using windows::TActivity;
using windows::TLineKind;

class SessionActivityTest : public SessionFixture {
protected:
    // Shows `text` in the window named `name` behind `prefix`, as the protocol code does: a
    // display line per offer, the further lines behind blanks.
    void Show(std::string_view name, std::string_view prefix, std::string_view text) {
        base::String p(prefix);
        base::String t(text);
        while (!t.empty() && routes.OfferText(name, p, t))
            p = std::string(p.size(), ' ');
    }
    static std::vector<TLineKind> KindsOf(const Window& w) {
        std::vector<TLineKind> kinds;
        for (int i = 0; i < w.LineView->LineCount(); ++i)
            kinds.push_back(w.LineView->KindAt(i));
        return kinds;
    }
};

TEST_F(SessionActivityTest, AMessageNamingTheUserIsHighlighted) {
    struct Case {
        const char* prefix;
        const char* text;
        bool mention;
    };
    const Case cases[] = {
        {"(bob) ", "hey me, look", true},
        {"(bob) ", "ME: look", true},
        {"(bob) ", "\x02me\x02 in bold", true},
        {"(bob) ", "meet the team", false},
        {"(bob) ", "nothing here", false},
        {"(me) ", "me talking of me", false},       // the user's own, echoed back
        {"<me> ", "typed by me", false},            // a typed line
        {"-- ", "me has joined #chan", false},      // a notice, not a message
        {"(irc.example.net) ", "me: hello", false}, // a server's line
        {"", "me", false},
    };
    for (const Case& c : cases) {
        Window& w = OpenChannel();
        Show("#chan", c.prefix, c.text);
        ASSERT_EQ(w.LineView->LineCount(), 1) << c.text;
        EXPECT_EQ(w.LineView->KindAt(0) == TLineKind::Mention, c.mention) << c.prefix << c.text;
        w.Close();
    }
}

// Every line of a wrapped message that names the user is highlighted, wherever in it the name
// is; the next message starts plain.
TEST_F(SessionActivityTest, AMentionCoversTheLinesOfItsMessage) {
    Window& w = OpenChannel();
    const std::string filler(70, 'x');
    Show("#chan", "(bob) ", "me " + filler + " " + filler);
    Show("#chan", "(bob) ", filler + " " + filler + " me");
    Show("#chan", "(bob) ", "plain");
    EXPECT_THAT(KindsOf(w),
                ::testing::ElementsAre(TLineKind::Mention, TLineKind::Mention, TLineKind::Mention,
                                       TLineKind::Mention, TLineKind::Mention, TLineKind::Mention,
                                       TLineKind::Plain));
}

TEST_F(SessionActivityTest, AWindowNotFocusedKeepsItsMostPressingLine) {
    Window& session = Open("IRC session", "");
    Window& channel = OpenChannel();
    Window& query = *windows::OpenSessionWindow("Query session from bob", "bob", false);
    Window& focused = OpenChannel("#front");
    EXPECT_EQ(focused.Activity, TActivity::None);

    Show("", "-- ", "PING PONG --");
    Show("#chan", "(bob) ", "hello all");
    Show("bob", "(bob) ", "psst");
    Show("#front", "(bob) ", "seen as it comes, me");
    EXPECT_EQ(session.Activity, TActivity::Text);
    EXPECT_EQ(channel.Activity, TActivity::Text);
    EXPECT_EQ(query.Activity, TActivity::Private);
    EXPECT_EQ(focused.Activity, TActivity::None);

    Show("#chan", "(carol) ", "me: are you there?");
    Show("#chan", "(carol) ", "later line");
    EXPECT_EQ(channel.Activity, TActivity::Mention) << "a later plain line does not lower it";
    Show("bob", "(bob) ", "me?");
    EXPECT_EQ(query.Activity, TActivity::Mention);

    const windows::TActivityList list = windows::DesktopActivity();
    EXPECT_EQ(list[static_cast<std::size_t>(session.Number)], TActivity::Text);
    EXPECT_EQ(list[static_cast<std::size_t>(channel.Number)], TActivity::Mention);
    EXPECT_EQ(list[static_cast<std::size_t>(query.Number)], TActivity::Mention);
    EXPECT_EQ(list[static_cast<std::size_t>(focused.Number)], TActivity::None);
    EXPECT_EQ(list[0], TActivity::None);

    channel.Select();
    EXPECT_EQ(channel.Activity, TActivity::None);
    Show("#front", "-- ", "a notice");
    EXPECT_EQ(focused.Activity, TActivity::Text) << "it lost the focus to #chan";
    EXPECT_EQ(windows::DesktopActivity()[static_cast<std::size_t>(channel.Number)],
              TActivity::None);
}

// A line that comes under a prompt marks even the window beneath it, until the prompt is gone
// and that window has the focus again.
TEST_F(SessionActivityTest, UnderAPromptTheWindowBeneathIsMarkedUntilItHasTheFocusAgain) {
    Window& channel = OpenChannel();
    TActivity whileAsked = TActivity::None;
    backend->MaxEmptyPolls = 100;
    bool shown = false;
    backend->OnEmpty = [&](tv::THeadlessBackend& b) {
        if (shown)
            return;
        shown = true;
        Show("#chan", "(bob) ", "me?");
        whileAsked = channel.Activity;
        b.PushKey(tv::kbEsc);
    };
    base::String answer;
    tv::InputBox("Enter channel to join", "", answer, 20);
    backend->OnEmpty = nullptr;
    EXPECT_EQ(whileAsked, TActivity::Mention);
    EXPECT_EQ(channel.Activity, TActivity::None);
}

} // namespace
} // namespace windowstest
