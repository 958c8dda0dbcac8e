// The outgoing queue and its flood pacing, on an injected clock: which lines leave when, and
// in what order.
#include "RouteFixture.h"
#include "irc/ClientConfig.h"
#include "irc/Link.h"
#include "irc/Outgoing.h"
#include "irc/SendQueue.h"
#include "support/FakeClock.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using irc::SendClass;
using irc::SendQueue;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

// Takes every line due at `nowMs`.
Lines TakeAll(SendQueue& q, std::int64_t nowMs, SendQueue::Rate rate = {}) {
    // The clock stands still while this loops: it ends when TakeDue has nothing more for `nowMs`,
    // so lines left in `q` are the ones that must wait. The default `{}` rate is the burst of five
    // and two seconds that the queue tests below count on.
    Lines taken;
    while (auto line = q.TakeDue(nowMs, rate))
        taken.push_back(line->text);
    return taken;
}

TEST(SendQueue, ABurstOfFiveThenOneLineEveryTwoSeconds) {
    SendQueue q;
    // Nine lines are four more than the burst, so the sixth is first due at 2000 and the steps
    // below can follow the rest one at a time.
    for (int i = 1; i <= 9; ++i)
        q.Push("PRIVMSG #c :" + std::to_string(i), "#c", SendClass::Paced);
    EXPECT_EQ(TakeAll(q, 0).size(), 5u);
    EXPECT_EQ(q.MsUntilDue(0, {}), 2000);
    const struct {
        std::int64_t at;
        Lines sent;
    } steps[] = {{1999, {}},
                 {2000, {"PRIVMSG #c :6"}},
                 {3000, {}},
                 {4000, {"PRIVMSG #c :7"}},
                 {9000, {"PRIVMSG #c :8", "PRIVMSG #c :9"}}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        EXPECT_EQ(TakeAll(q, s.at), s.sent);
    }
    // With nothing waiting there is no due time, and -1 says so; 0 would mean a line is due now.
    EXPECT_EQ(q.MsUntilDue(9000, {}), -1);
}

TEST(SendQueue, AfterAQuietSpellTheBurstIsAvailableAgain) {
    SendQueue q;
    for (int i = 0; i < 5; ++i)
        q.Push("A", "", SendClass::Paced);
    EXPECT_EQ(TakeAll(q, 0).size(), 5u);
    // Ten seconds give back five turns at one per two seconds, the whole burst. The sixth "B" is
    // there to show the limit: at 11'000 only half an interval has passed since the burst was
    // spent again, so it still waits.
    for (int i = 0; i < 6; ++i)
        q.Push("B", "", SendClass::Paced);
    EXPECT_EQ(TakeAll(q, 10'000).size(), 5u);
    EXPECT_EQ(TakeAll(q, 11'000).size(), 0u);
}

TEST(SendQueue, PongQuitAndTheLoginsOwnLinesGoAheadOfWaitingLinesAndDoNotCountAgainstTheRate) {
    SendQueue q;
    for (int i = 1; i <= 7; ++i)
        q.Push("PRIVMSG #c :" + std::to_string(i), "#c", SendClass::Paced);
    EXPECT_EQ(TakeAll(q, 0).size(), 5u);
    // The class comes from the text of the line, whatever its case: the lower-case "quit" and
    // "pass" are recognised like the rest.
    q.Push("PONG :irc.test", "", irc::SendClassOf("PONG :irc.test"));
    q.Push("quit :bye", "", irc::SendClassOf("quit :bye"));
    for (const char* login : {"CAP END", "AUTHENTICATE +", "pass :secret"})
        q.Push(login, "", irc::SendClassOf(login));
    // The burst is already spent at time 0, so anything leaving now has gone round the rate. Among
    // themselves these lines keep the order in which they were pushed.
    EXPECT_EQ(TakeAll(q, 0),
              (Lines{"PONG :irc.test", "quit :bye", "CAP END", "AUTHENTICATE +", "pass :secret"}));
    EXPECT_EQ(TakeAll(q, 2000), (Lines{"PRIVMSG #c :6"}));
}

TEST(SendQueue, AFullQueueDropsTheOldestWaitingLinesAndSaysWhose) {
    // The limit is in bytes, not lines. The two PRIVMSG lines come to 44 bytes, over 30, so
    // pushing the second one drops the first. The PONG was also pushed before #b but stays, since
    // it is not one of the paced lines.
    SendQueue q(30);
    q.Push("PRIVMSG #a :0123456789", "#a", SendClass::Paced); // 22 bytes
    q.Push("PONG :x", "", SendClass::Urgent);
    q.Push("PRIVMSG #b :0123456789", "#b", SendClass::Paced);
    EXPECT_THAT(q.TakeDropped(), ElementsAre("#a"));
    // Taking the names also clears them, so a window is told once about a loss.
    EXPECT_THAT(q.TakeDropped(), IsEmpty());
    EXPECT_EQ(TakeAll(q, 0), (Lines{"PONG :x", "PRIVMSG #b :0123456789"}));
}

// Through the send functions, the fake driver and the clock: what the server receives.
class FloodTest : public irctest::RouteFixture {
protected:
    // The base constructor has already run and set a burst of 1 << 20, so the real limits have to
    // be set here. `clock` is a member and therefore exists before this body, which lets the link
    // start its pacing from the fake time.
    FloodTest() {
        irc::Config.floodBurst = 5;
        irc::Config.floodIntervalMs = 2000;
        irc::Link.Restart(clock.MonotonicMs());
    }
    void Advance(std::int64_t ms) {
        // Milliseconds become clock ticks of about 55 ms, and the added one makes up for the cut
        // fraction, so time moves by at least `ms`. Advance(1900) gives 34 + 1 ticks, about 1922
        // ms, still short of 2000; a further Advance(200) adds 4 ticks and passes it. Keep test
        // times more than a tick away from a due time.
        clock.ticks += static_cast<std::int32_t>(ms * 1193180 / 65536000) + 1;
        irc::SendStep();
    }
    support::FakeClock clock;
};

TEST_F(FloodTest, PastedLinesLeaveAtTheRateAndTheWindowIsToldHowManyWait) {
    // The notice is 42 characters long and would wrap in the default width of 40, so that
    // `lines.back()` would hold just its end.
    auto& chan = AddView("#chan", 70);
    for (int i = 1; i <= 8; ++i)
        irc::SendTypedLine("#chan", "line " + std::to_string(i));
    EXPECT_EQ(driver.TakeWritten().size(), 5u);
    EXPECT_EQ(chan.lines.back(), "-- 3 lines wait to be sent (one every 2 s)");
    Advance(1900);
    EXPECT_THAT(driver.TakeWritten(), IsEmpty());
    Advance(200);
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("PRIVMSG #chan :line 6"));
    // A PONG is not held behind them.
    irc::SendPong("irc.test");
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("PONG irc.test"));
    // The clock now stands near 6260 ms, past the turns at 4000 and 6000 but before 8000, which
    // frees exactly two lines.
    Advance(4100);
    EXPECT_THAT(driver.TakeWritten(),
                ElementsAre("PRIVMSG #chan :line 7", "PRIVMSG #chan :line 8"));
}

// A long message's pieces and a command's line are lines of the window they were typed in: it
// is told how many of them wait.
TEST_F(FloodTest, SplitMessagesAndCommandsCountAsTheWindowsWaitingLines) {
    auto& chan = AddView("#chan", 70);
    // The text has to split into as many lines as the burst allows, so that both the action and
    // the topic after it are left waiting.
    std::string words;
    for (int i = 0; words.size() < 2000; ++i)
        words += "word" + std::to_string(i) + " ";
    irc::SendTypedLine("#chan", words); // five lines
    irc::SendTypedLine("#chan", "/me waves");
    irc::SendTypedLine("#chan", "/topic a new topic");
    EXPECT_EQ(driver.TakeWritten().size(), 5u);
    EXPECT_EQ(chan.lines.back(), "-- 2 lines wait to be sent (one every 2 s)");
    Advance(4100);
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow,
    // and the A and C of ACTION are such digits.
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("PRIVMSG #chan :\x01"
                                                  "ACTION waves\x01",
                                                  "TOPIC #chan :a new topic"));
}

TEST_F(FloodTest, APasteSentAsOneBatchSaysOnceHowManyWait) {
    auto& chan = AddView("#chan", 70);
    std::vector<std::string> lines;
    for (int i = 1; i <= 30; ++i)
        lines.push_back("line " + std::to_string(i));
    irc::SendTypedLines("#chan", lines);
    EXPECT_EQ(driver.TakeWritten().size(), 5u);
    // The echoes begin with the nick, so the "-- " at the start picks out the notices. Counting
    // them matters here: `lines.back()` alone would also be right if a notice had come for each
    // waiting line.
    const auto notices = std::count_if(chan.lines.begin(), chan.lines.end(),
                                       [](const std::string& l) { return l.starts_with("-- "); });
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(chan.lines.back(), "-- 25 lines wait to be sent (one every 2 s)");
}

TEST_F(FloodTest, ASettableRate) {
    // The rate is changed after the link was restarted and still applies to the lines sent next.
    irc::Config.floodBurst = 2;
    irc::Config.floodIntervalMs = 500;
    for (int i = 0; i < 4; ++i)
        irc::SendLine("PRIVMSG #c :x");
    EXPECT_EQ(driver.TakeWritten().size(), 2u);
    // 520 becomes 10 ticks, about 549 ms: past one interval of 500 but well short of two, so one
    // line leaves per call.
    Advance(520);
    EXPECT_EQ(driver.TakeWritten().size(), 1u);
    Advance(520);
    EXPECT_EQ(driver.TakeWritten().size(), 1u);
}

TEST_F(FloodTest, LinesWaitWhileTheDriverStillHoldsALineUnsent) {
    driver.SetUnsent(600);
    irc::SendLine("PRIVMSG #c :held");
    EXPECT_THAT(driver.TakeWritten(), IsEmpty());
    irc::SendPong("x");
    EXPECT_THAT(driver.TakeWritten(), IsEmpty()) << "even a PONG waits for the socket";
    // Room in the driver is noticed by the next SendStep, which then sends both. The PONG was
    // queued second and still leaves first, and the burst of five covers the other line.
    driver.SetUnsent(0);
    irc::SendStep();
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("PONG x", "PRIVMSG #c :held"));
}

} // namespace
