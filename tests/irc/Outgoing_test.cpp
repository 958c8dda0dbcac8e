/*
 * Checks the exact text the client's senders put on the wire. Each test calls a sender directly
 * and then reads the fixture's recording driver. TakeWritten hands over the lines written so far
 * and empties the record, so in the loops each case is compared against its own output alone.
 */
#include "RouteFixture.h"
#include "irc/Outgoing.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using irctest::RouteFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace irc;

using OutgoingTest = RouteFixture;

// With no colon, "John Smith" would split at the blank into two parameters. An empty name still
// sends the bare colon, so USER keeps its last parameter.
TEST_F(OutgoingTest, LoginSendsUserWithAColonBeforeTheFullNameThenNick) {
    struct Case {
        std::string fullName, userLine;
    };
    const std::vector<Case> cases = {
        {"John Smith", "USER jsmith 1 1 :John Smith"},
        {"Plain", "USER jsmith 1 1 :Plain"},
        {"", "USER jsmith 1 1 :"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fullName);
        UserName = "jsmith";
        FullName = c.fullName;
        NickName = "js";
        SendLogin();
        EXPECT_THAT(driver.TakeWritten(), ElementsAre("CAP LS 302", c.userLine, "NICK js"));
    }
}

TEST_F(OutgoingTest, EveryLineIsOneQueuedWriteWithTheFirstOptionOnly) {
    SendQuit();
    SendPart("#c");
    ASSERT_EQ(driver.Writes().size(), 2u);
    for (const auto& w : driver.Writes())
        EXPECT_EQ(w.options, net::WriteQueued | 6);
}

// An empty topic sends "TOPIC #chat :", which clears the topic, while the form without a colon
// asks for it. INVITE puts the nick first, the reverse of SendInvite's arguments.
TEST_F(OutgoingTest, CommandLines) {
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { SendPart("#chat"); }, "PART #chat"},
        {[] { SendQuit(); }, "QUIT"},
        {[] { SendKick("#chat", "bob"); }, "KICK #chat bob"},
        {[] { SendMode("#chat", "+m"); }, "MODE #chat +m"},
        {[] { SendInvite("#chat", "bob"); }, "INVITE bob #chat"},
        {[] { SendTopic("#chat", "new topic"); }, "TOPIC #chat :new topic"},
        {[] { SendTopic("#chat", ""); }, "TOPIC #chat :"},
        {[] { SendTopicRequest("#chat"); }, "TOPIC #chat"},
        {[] { SendJoin("#chat"); }, "JOIN #chat"},
        {[] { SendNick("bobby"); }, "NICK bobby"},
        {[] { SendPong(":irc.example.net"); }, "PONG :irc.example.net"},
    };
    for (const auto& [send, line] : cases) {
        SCOPED_TRACE(line);
        send();
        EXPECT_THAT(driver.TakeWritten(), ElementsAre(line));
    }
}

TEST_F(OutgoingTest, JoinAnswersMustNameAChannel) {
    EXPECT_FALSE(JoinChannel("chat"));
    EXPECT_FALSE(JoinInviteOnly(""));
    EXPECT_THAT(driver.TakeWritten(), IsEmpty());
    EXPECT_TRUE(JoinChannel("#chat"));
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("JOIN #chat"));
    EXPECT_TRUE(JoinInviteOnly("#secret"));
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("JOIN #secret", "MODE #secret +i"));
}

// CR and LF are dropped without a blank in their place, so the text after them joins the message
// and cannot start a second command.
TEST_F(OutgoingTest, LineEndsNeverReachTheWireInsideALine) {
    SendTypedLine("", "PRIVMSG #x :a\r\nQUIT");
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("PRIVMSG #x :aQUIT"));
}

} // namespace
