// The protocol code's port to the session windows: each report reaches the real windows as the
// routing broadcast it stands for.
#include "SessionFixture.h"
#include "windows/SessionRoutes.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using windowstest::SessionFixture;

using SessionRoutesTest = SessionFixture;

// The third argument is both input and output: the part a window shows is taken out of it, so an
// empty text afterwards means all of it was shown. Two windows answer to #chat, and only the one
// opened last, which lies in front, gets the line.
TEST_F(SessionRoutesTest, OfferedTextGoesALineAtATimeToTheFrontWindowOfTheName) {
    Window& back = OpenChannel("#chat");
    Window& front = OpenChannel("#chat");
    Window& other = OpenChannel("#other");
    const base::String prefix = "-- ";
    base::String text = "one two";
    EXPECT_TRUE(routes.OfferText("#CHAT", prefix, text));
    EXPECT_TRUE(text.empty());
    EXPECT_THAT(LinesOf(front), ElementsAre("-- one two"));
    EXPECT_THAT(LinesOf(back), IsEmpty());
    EXPECT_THAT(LinesOf(other), IsEmpty());

    // With no window of that name the call returns false and leaves the text whole, so the caller
    // can still show it elsewhere.
    base::String unrouted = "nobody";
    EXPECT_FALSE(routes.OfferText("#gone", prefix, unrouted));
    EXPECT_EQ(unrouted.str(), "nobody");
}

TEST_F(SessionRoutesTest, ARawLineGoesToTheSessionWindow) {
    // The session window is the one with the empty name; the raw line must not also reach #chat,
    // although its text mentions that channel.
    Window& session = Open("IRC session", "");
    Window& chat = OpenChannel("#chat");
    routes.ShowRawLine(":bob!b@h PRIVMSG #chat :hi");
    EXPECT_THAT(LinesOf(session), ElementsAre(":bob!b@h PRIVMSG #chat :hi"));
    EXPECT_THAT(LinesOf(chat), IsEmpty());
}

TEST_F(SessionRoutesTest, SessionsAreOpenedFoundRetitledAndClosedByName) {
    routes.OpenSession("Query session from Bob", "Bob", irc::TOpenedBy::User);
    auto* bob = dynamic_cast<Window*>(Desktop().Current);
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->Name.str(), "bob");
    EXPECT_EQ(bob->Title, "Query session from Bob");
    EXPECT_TRUE(routes.SessionExists("BOB"));
    EXPECT_FALSE(routes.SessionExists("carol"));

    routes.SetTitle("bob", "bob - away");
    EXPECT_EQ(bob->Title, "bob - away");

    // Two windows now carry the name bob, so the last check holds only if CloseSessions closes
    // both of them.
    routes.OpenSession("again", "bob", irc::TOpenedBy::Traffic);
    EXPECT_EQ(Desktop().Current, bob) << "a window opened by traffic goes behind";
    routes.CloseSessions("Bob");
    EXPECT_FALSE(routes.SessionExists("bob"));
}

TEST_F(SessionRoutesTest, NamesReportsKeepTheNamesListInStep) {
    Window& chat = OpenChannel("#chat");
    routes.NameAdded("#chat", "bob");
    routes.NameAdded("#chat", "alice");
    // A change of name carries no channel. The list stays sorted, so alice comes first although
    // she was added second.
    routes.NameChanged("bob", "bobby");
    EXPECT_THAT(NamesOf(chat), ElementsAre("alice", "bobby"));
    // An empty channel stands for no particular window, and the name still leaves the list of
    // #chat.
    routes.NameRemoved("", "alice");
    EXPECT_THAT(NamesOf(chat), ElementsAre("bobby"));
    Window& other = OpenChannel("#other");
    routes.NameAdded("#other", "carol");
    routes.NamesCleared("#CHAT");
    EXPECT_THAT(NamesOf(chat), ::testing::IsEmpty());
    EXPECT_THAT(NamesOf(other), ElementsAre("carol"));
}

TEST_F(SessionRoutesTest, TheEndOfTheConnectionIsTheOwnersToHandle) {
    int ended = 0;
    windows::TSessionRoutes counting([&] { ++ended; });
    counting.ConnectionEnded();
    EXPECT_EQ(ended, 1);
    // Built without a callback, the port must check for one before calling it.
    windows::TSessionRoutes silent;
    silent.ConnectionEnded(); // nothing to call, and nothing happens
}

} // namespace
