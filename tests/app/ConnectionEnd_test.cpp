// The application's half of a lost connection: the protocol code reports it once every received
// line has been read. After the user's QUIT, or with reconnecting off, the report becomes the
// quit command; otherwise the windows stay and the connection is opened again after a pause,
// logged in and the open channels joined again.
#include "AppFixture.h"

#include "app/Commands.h"
#include "app/ReconnectPlan.h"
#include "irc/ClientConfig.h"
#include "irc/DesktopPort.h"
#include "irc/Dispatch.h"
#include "irc/Link.h"
#include "irc/Outgoing.h"
#include "irc/SessionState.h"
#include "net/SocketDriver.h"
#include "net/TcpDriver.h"
#include "platform/Console.h"
#include "platform/VectorTable.h"
#include "tv/Commands.h"
#include "windows/LineView.h"
#include "windows/SessionWindow.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using Lines = std::vector<std::string>;

// Drives the application without real waiting: the fake driver supplies the server's lines,
// Advance moves the clock, and each Idle call does one pass of work. A test that moves the clock
// must therefore call Idle before it looks for an effect.
class ConnectionEndTest : public AppTest {
protected:
    // Start-up with a saved server, through the banner, and the login lines taken.
    void StartConnected() {
        TempHome::Write(home.ConfigFile(), "ann\r\nAnn\r\nannie\r\n127.0.0.1:7000\r\n");
        // Enter is supplied whenever the keys run out, so the start-up screens are accepted as
        // they stand. The hook is removed afterwards, or it would go on typing into the test.
        backend->OnEmpty = [](tv::THeadlessBackend& b) { b.PushKey(tv::kbEnter); };
        app->Startup();
        backend->OnEmpty = nullptr;
        ASSERT_TRUE(app->Connected);
        // TakeWritten also empties the record, so each later check sees just what was sent since
        // the one before.
        ASSERT_EQ(driver.TakeWritten(), LoginLines());
        Welcome();
        ASSERT_THAT(driver.TakeWritten(), ElementsAre("CAP END"));
    }
    static Lines LoginLines() { return {"CAP LS 302", "USER ann 1 1 :Ann", "NICK annie"}; }
    // The server answers the capability question with nothing to offer, and registers us.
    void Welcome() { Receive({":irc.test CAP * LS :", ":irc.test 001 annie :Welcome"}); }
    // One idle pass for each line the server sent, and one more to see the end.
    void Receive(const Lines& lines) {
        for (const std::string& l : lines)
            driver.AddLine(l);
        // The bound is inclusive: two lines give three passes, and an empty list still gives the
        // one pass that notices a closed connection.
        for (std::size_t i = 0; i <= lines.size(); ++i)
            app->Idle();
    }
    // Moves the clock on by at least `ms`.
    void Advance(std::int64_t ms) {
        // The clock counts ticks of 65536/1193180 s, about 55 ms. The division rounds down and the
        // 1 makes up for it: 1000 ms gives 18 + 1 = 19 ticks, about 1044 ms. A step can thus
        // overshoot by up to one tick, which the tests near a limit allow for.
        clock.ticks += static_cast<std::int32_t>(ms * 1193180 / 65536000) + 1;
    }
    windows::TSessionWindow* Window(std::string_view name) {
        windows::TSessionWindow* found = nullptr;
        tv::TProgram::deskTop->ForEach([&](tv::TView* v) {
            // The desktop may hold other kinds of view, which the cast filters out. The session
            // window is the one with the empty name.
            if (auto* w = dynamic_cast<windows::TSessionWindow*>(v); w && w->Name.view() == name)
                found = w;
        });
        return found;
    }
    Lines SessionLines() {
        Lines lines;
        if (windows::TSessionWindow* w = Window(""))
            for (int i = 0; i < w->LineView->LineCount(); ++i)
                lines.emplace_back(w->LineView->LineAt(i));
        return lines;
    }
    bool QuitPosted() {
        // Takes a single event, so a quit command queued behind another event is not found.
        tv::TEvent e;
        app->GetEvent(e);
        return e.what == tv::evCommand && e.message.command == tv::cmQuit;
    }
    // The pause the "Reconnecting in" line announced, in seconds.
    int AnnouncedPause() {
        // Searched from the end, because earlier pauses stay in the window and the newest one
        // counts. 19 is the length of the text before the number, and stoi stops at the first
        // character that is no digit.
        const Lines lines = SessionLines();
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (const std::size_t at = it->find("-- Reconnecting in "); at != std::string::npos)
                return std::stoi(it->substr(at + 19));
        // Below every real pause, so a missing line fails the lower bounds the tests check.
        return -1;
    }
};

TEST_F(ConnectionEndTest, WithoutReconnectOrAfterTheUsersQuitTheEndEndsTheProgram) {
    const struct {
        const char* name;
        bool reconnect;
        bool quitSent;
    } cases[] = {{"reconnect off", false, false}, {"QUIT sent", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        irc::Config.reconnect = c.reconnect;
        // Each round needs a fresh link, since the round before it ran its link to the end.
        irc::Link.Restart(0);
        if (c.quitSent)
            irc::SendQuit();
        driver.AddLine(":bob!b@h PRIVMSG #x :last words");
        driver.CloseByPeer();
        // The first step reads the line that came before the close. Data still counts as waiting
        // after it, because the end itself has yet to be reported; the second step does that and
        // nothing remains.
        irc::ReceiveStep();
        EXPECT_TRUE(irc::ReceiveDataWaiting());
        irc::ReceiveStep();
        EXPECT_FALSE(irc::ReceiveDataWaiting());
        EXPECT_TRUE(QuitPosted());
    }
}

TEST_F(ConnectionEndTest, TheWindowsStayTheLoginAndTheChannelsWithTheirKeysComeBack) {
    StartConnected();
    // The key is known just from this typed command, as the server's JOIN does not repeat it. #one
    // is joined without a key.
    irc::SendTypedLine("", "/join #two secret");
    Receive({":annie!u@h JOIN #one", ":annie!u@h JOIN #two"});
    driver.TakeWritten();

    driver.CloseByPeer();
    // The ERROR line is queued after the close and must still be read, as its text becomes the
    // reason shown.
    Receive({"ERROR :Closing link: annie (Ping timeout)"});
    EXPECT_FALSE(app->Connected);
    EXPECT_FALSE(QuitPosted());
    EXPECT_THAT(SessionLines(),
                Contains("-- Closed by the server: Closing link: annie (Ping timeout)"));
    // The first pause is 5 s plus up to a fifth of jitter, hence 5 to 6 s.
    const int pause = AnnouncedPause();
    EXPECT_GE(pause, 5);
    EXPECT_LE(pause, 6);
    EXPECT_THAT(SessionLines().back(), HasSubstr("s (Alt-X to quit)"));
    EXPECT_NE(Window("#one"), nullptr);
    EXPECT_NE(Window("#two"), nullptr);

    const int opens = static_cast<int>(driver.opens.size());
    // 4,900 ms becomes 90 ticks, about 4,943 ms, still short of the shortest pause. The 1,300 ms
    // further on bring the total to about 6,261 ms, past the longest.
    Advance(4'900);
    app->Idle();
    EXPECT_EQ(static_cast<int>(driver.opens.size()), opens) << "not before the pause is over";
    EXPECT_GT(app->IdleTimeoutMs(), 0);
    Advance(1'300);
    app->Idle();
    EXPECT_EQ(static_cast<int>(driver.opens.size()), opens + 1);
    EXPECT_TRUE(app->Connected);
    EXPECT_THAT(SessionLines(), Contains("-- Connected"));
    EXPECT_EQ(driver.TakeWritten(), LoginLines());
    Welcome();
    // JOIN matches keys to channels by position, so the channel with a key has to come first. With
    // #one in front, "secret" would be taken as the key of #one.
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("CAP END", "JOIN #two,#one secret"))
        << "the rejoin waits for the welcome: before it the server would refuse it";
}

// What the server said of one session does not carry over to the next: its welcome, its
// features and who was in its channels.
TEST_F(ConnectionEndTest, ANewConnectionStartsANewSession) {
    StartConnected();
    // Leaves a trace in each part of the session that must be cleared: the welcome, a 'q' mode
    // from PREFIX, and the members of #one in both the member table and the window's list.
    Receive({":srv 001 annie :Welcome", ":srv 005 annie PREFIX=(qov)~@+ NETWORK=Old :are supported",
             ":annie!u@h JOIN #one", ":srv 353 annie = #one :~annie @bob"});
    ASSERT_TRUE(irc::session().Registered);
    driver.CloseByPeer();
    Receive({});
    EXPECT_FALSE(irc::session().Registered);
    EXPECT_EQ(irc::session().Features.MarkOfMode('q'), 0);
    EXPECT_FALSE(irc::session().Members.IsIn("#one"));
    // The window itself outlives the connection; its names do not.
    EXPECT_EQ(Window("#one")->NamesList->List()->Count(), 0);
    // A nick taken on the new server is tried again as at the first login.
    Advance(6'500);
    app->Idle();
    ASSERT_TRUE(app->Connected);
    driver.TakeWritten();
    Receive({":srv 433 * annie :Nickname is already in use"});
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("NICK annie_"));
}

TEST_F(ConnectionEndTest, ARefusedAttemptIsShownAndTheNextPauseIsLonger) {
    StartConnected();
    driver.CloseByPeer();
    Receive({});
    EXPECT_THAT(SessionLines(), Contains("-- The server closed the connection"));
    // Refuses just the attempt made in the next pass. The flag is cleared right after it, so the
    // third attempt can succeed.
    driver.refuseOpens = true;
    Advance(6'100);
    app->Idle();
    driver.refuseOpens = false;
    EXPECT_FALSE(app->Connected);
    EXPECT_THAT(SessionLines(), Contains("-- 127.0.0.1:7000 refused the connection"));
    // The second step of the plan is 10 s plus up to a fifth. The line of the first pause is still
    // in the window, but the newest one is read.
    EXPECT_GE(AnnouncedPause(), 10);
    EXPECT_LE(AnnouncedPause(), 12);
    Advance(12'100);
    app->Idle();
    EXPECT_TRUE(app->Connected);
    EXPECT_EQ(driver.TakeWritten(), LoginLines());
}

TEST_F(ConnectionEndTest, AServerDownAtStartIsTriedAgainUnlessReconnectingIsOff) {
    for (const bool reconnect : {true, false}) {
        SCOPED_TRACE(reconnect);
        irc::Config.reconnect = reconnect;
        TempHome::Write(home.ConfigFile(), "ann\r\nAnn\r\nannie\r\n127.0.0.1:7000\r\n");
        driver.refuseOpens = true;
        backend->OnEmpty = [](tv::THeadlessBackend& b) { b.PushKey(tv::kbEnter); };
        app->Startup();
        backend->OnEmpty = nullptr;
        // The server is back in both rounds, so the setting alone decides whether a connection
        // follows.
        driver.refuseOpens = false;
        ASSERT_FALSE(app->Connected);
        Advance(6'100);
        app->Idle();
        EXPECT_EQ(app->Connected, reconnect);
        EXPECT_EQ(driver.TakeWritten().size(), reconnect ? LoginLines().size() : 0u);
        // Ends the first round's connection with reconnecting off, so that the second round starts
        // without a connection or a planned attempt.
        if (app->Connected) {
            driver.CloseByPeer();
            irc::Config.reconnect = false;
            Receive({});
            EXPECT_TRUE(QuitPosted());
        }
    }
}

TEST_F(ConnectionEndTest, AQuitTypedWhileWaitingToReconnectEndsTheProgram) {
    StartConnected();
    driver.CloseByPeer();
    Receive({});
    ASSERT_FALSE(app->Connected);
    // There is no connection whose end could bring the quit command, so the idle pass has to post
    // it.
    irc::SendQuit();
    app->Idle();
    EXPECT_TRUE(QuitPosted());
}

TEST_F(ConnectionEndTest, AServerSilentForFourMinutesIsAskedAndGivenUpAMinuteLater) {
    StartConnected();
    // The tick rounding leaves this just under 240 s and the next step just over it. The minute
    // for the answer runs from the PING, and the two steps after it straddle 60 s in the same way.
    Advance(239'000);
    app->Idle();
    EXPECT_TRUE(driver.TakeWritten().empty());
    Advance(1'100);
    app->Idle();
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("PING :zirc"));
    Advance(59'000);
    app->Idle();
    EXPECT_TRUE(app->Connected);
    Advance(1'100);
    // Two passes leave room for giving the connection up in one and reporting its end in the next.
    app->Idle();
    app->Idle();
    EXPECT_FALSE(app->Connected);
    EXPECT_THAT(SessionLines(), Contains(HasSubstr("-- No answer from the server for 60 s after "
                                                   "our PING (silent for 240 s)")));
    EXPECT_GE(AnnouncedPause(), 5);
}

TEST_F(ConnectionEndTest, AnAnswerToTheSilencePingKeepsTheConnection) {
    StartConnected();
    Advance(240'100);
    app->Idle();
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("PING :zirc"));
    Receive({":irc.test PONG irc.test :zirc"});
    // Longer than the minute allowed for an answer, but far below another 240 s of silence, so
    // neither limit is reached once the PONG has come.
    Advance(61'000);
    app->Idle();
    EXPECT_TRUE(app->Connected);
}

TEST_F(ConnectionEndTest, AServerThatTakesNothingForTwoMinutesIsGivenUp) {
    StartConnected();
    // The driver's backlog stays at 900 bytes throughout, which is what counts as the server
    // taking nothing. The 120 s end well before the 240 s silence check could act.
    driver.SetUnsent(900);
    irc::SendTypedLine("", "PRIVMSG #x :hello");
    Advance(119'000);
    app->Idle();
    EXPECT_TRUE(app->Connected);
    Advance(1'100);
    app->Idle();
    app->Idle();
    EXPECT_FALSE(app->Connected);
    EXPECT_THAT(SessionLines(),
                Contains("-- The server has taken nothing we sent for 120 s: connection given up"));
}

TEST_F(ConnectionEndTest, AServerThatDrainsOneByteASecondIsKeptAndTypedLinesWaitInOurQueue) {
    StartConnected();
    driver.SetUnsent(900);
    // The loop runs past the 120 s limit, but the backlog falls from 899 to 750, one byte a round,
    // and any progress keeps the connection. It stays under 240 s as well, so the silence PING
    // does not interfere.
    for (int second = 1; second <= 150; ++second) {
        Advance(1'000);
        driver.SetUnsent(static_cast<std::uint16_t>(900 - second));
        irc::SendTypedLine("", "PRIVMSG #x :line " + std::to_string(second));
        app->Idle();
    }
    EXPECT_TRUE(app->Connected);
    EXPECT_THAT(driver.TakeWritten(), IsEmpty()) << "nothing handed on over the driver's backlog";
    driver.SetUnsent(0);
    app->Idle();
    const Lines sent = driver.TakeWritten();
    ASSERT_FALSE(sent.empty());
    // The waiting lines leave in the order they were typed.
    EXPECT_EQ(sent.front(), "PRIVMSG #x :line 1");
}

TEST_F(ConnectionEndTest, SetupOkWithAnotherServerMovesTheConnectionThere) {
    StartConnected();
    Receive({":annie!u@h JOIN #one"});
    driver.TakeWritten();
    const int opens = static_cast<int>(driver.opens.size());
    Dispatch(app::cmSetup, [&] {
        // Typing replaces the selected text of the focused field, which is the host.
        Type("127.0.0.1:7001");
        backend->PushKey(tv::kbEnter);
    });
    EXPECT_EQ(irc::IrcHost.str(), "127.0.0.1:7001");
    // One new open without any Advance: a change of server does not wait for the reconnect pause.
    EXPECT_EQ(static_cast<int>(driver.opens.size()), opens + 1);
    EXPECT_TRUE(app->Connected);
    // QUIT goes to the old server, and the full login follows on the new connection. The rejoin
    // again waits for the welcome.
    EXPECT_THAT(driver.TakeWritten(),
                ElementsAre("QUIT", "CAP LS 302", "USER ann 1 1 :Ann", "NICK annie"));
    Welcome();
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("CAP END", "JOIN #one"));
    EXPECT_THAT(SessionLines(), Contains("-- Changing server to 127.0.0.1:7001"));
}

// Swallows what the shell escape writes on the console.
class QuietConsole final : public platform::Console {
public:
    void Write(std::string_view) override {}
};

TEST_F(ConnectionEndTest, DuringTheShellEscapeAPingIsAnsweredAndOtherLinesWaitForTheReturn) {
    StartConnected();
    const std::string script = (home.Root() / "shell.sh").string();
    // The sleep keeps the shell open long enough for the lines queued below to be read while it
    // runs.
    TempHome::Write(script, "#!/bin/sh\nsleep 0.3\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ::setenv("COMSPEC", script.c_str(), 1);
    QuietConsole console;
    platform::installConsole(&console);
    // The NOTICE stands ahead of the PING, so the PING must be answered without the line before it
    // being shown or lost.
    driver.AddLine(":irc.test NOTICE annie :while away");
    driver.AddLine("PING :irc.test");
    Dispatch(app::cmDosShell);
    // The console is a local object, so it is taken out before it goes out of scope.
    platform::installConsole(nullptr);
    ::unsetenv("COMSPEC");
    EXPECT_THAT(driver.TakeWritten(), ElementsAre("PONG :irc.test"));
    EXPECT_THAT(SessionLines(), Not(Contains(HasSubstr("while away"))));
    app->Idle();
    app->Idle();
    EXPECT_THAT(SessionLines(), Contains("while away"));
    // The PING was dealt with during the shell and must not be answered a second time.
    EXPECT_THAT(driver.TakeWritten(), IsEmpty());
}

TEST_F(ConnectionEndTest, TheWaitingCountAfterTheTitleFallsAsLinesLeaveAndGoesWithTheLast) {
    StartConnected();
    // With a burst of 1 and 2 s between lines, the four lines cannot leave together, and the count
    // can be watched as it falls.
    irc::Config.floodBurst = 1;
    irc::Config.floodIntervalMs = 2000;
    irc::SendTypedLines("",
                        {"PRIVMSG bob :1", "PRIVMSG bob :2", "PRIVMSG bob :3", "PRIVMSG bob :4"});
    app->Idle();
    windows::TSessionWindow* w = Window("");
    ASSERT_NE(w, nullptr);
    std::size_t waiting = irc::Link.queue.WaitingFrom("");
    ASSERT_GE(waiting, 2u);
    EXPECT_EQ(w->Title, "IRC session (" + std::to_string(waiting) + " waiting)");

    // A title set meanwhile is marked from the next line that leaves.
    irc::desktopPort().SetTitle("", "Session");

    std::vector<std::size_t> seen{waiting};
    // The bound of 20 keeps a queue that does not drain from hanging the test.
    for (int i = 0; i < 20 && waiting > 0; ++i) {
        Advance(2000);
        app->Idle();
        const std::size_t now = irc::Link.queue.WaitingFrom("");
        // The title is compared just when the count has changed, since the new base title shows
        // from the next line that leaves. At 0 there is no mark to compare.
        if (now != waiting && now > 0) {
            EXPECT_EQ(w->Title, "Session (" + std::to_string(now) + " waiting)");
            seen.push_back(now);
        }
        waiting = now;
    }
    EXPECT_EQ(waiting, 0u);
    EXPECT_EQ(w->Title, "Session") << "no mark once the queue is empty";
    EXPECT_GE(seen.size(), 2u) << "the count went down a line at a time";
    // Sorted when read backwards means the counts did not rise: 3, 2, 1 reversed is 1, 2, 3.
    EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend()));
}

// An open that never completes (a server whose SYN answers are lost): the event loop goes on
// serving the screen while the driver's open is polled, until its time-out.
class ConnectUnderWayTest : public ConnectionEndTest {
protected:
    // Start-up returns with the open still pending, so the application is neither connected nor
    // refused.
    void StartStalled() {
        TempHome::Write(home.ConfigFile(), "ann\r\nAnn\r\nannie\r\n127.0.0.1:7000\r\n");
        driver.stallOpens = true;
        backend->OnEmpty = [](tv::THeadlessBackend& b) { b.PushKey(tv::kbEnter); };
        app->Startup();
        backend->OnEmpty = nullptr;
        ASSERT_FALSE(app->Connected);
        ASSERT_TRUE(driver.Opening());
    }
};

TEST_F(ConnectUnderWayTest, KeysAreServedByTheEventLoopAndAltXEndsItAtOnce) {
    StartStalled();
    EXPECT_EQ(SessionLines(), Lines{"-- Connecting to 127.0.0.1:7000"});
    const int pollsBefore = driver.OpenPolls();
    Type("hi");
    bool typedShown = false;
    int empty = 0;
    // Alt-X comes after an idle pass or two with nothing typed.
    backend->OnEmpty = [&](tv::THeadlessBackend& b) {
        // Overwritten at each call, so the value left is the one from the moment before Alt-X.
        typedShown = OnScreen("hi");
        if (++empty == 3)
            b.PushKey(tv::kbAltX);
    };
    const std::int64_t start = clock.MonotonicMs();
    app->Run();
    backend->OnEmpty = nullptr;
    EXPECT_TRUE(typedShown) << "the typed keys reached the input line while the open went on";
    EXPECT_GT(driver.OpenPolls(), pollsBefore) << "the idle passes moved the open on";
    EXPECT_TRUE(driver.Opening()) << "Alt-X did not wait for the open to end";
    // Nothing moved the clock, so the loop cannot have ended through the open's time-out.
    EXPECT_EQ(clock.MonotonicMs(), start);
    EXPECT_TRUE(driver.TakeWritten().empty());
}

TEST_F(ConnectUnderWayTest, TheTimeOutShowsItsLineAndPlansTheNextAttempt) {
    StartStalled();
    EXPECT_GT(app->IdleTimeoutMs(), 0);
    EXPECT_LE(app->IdleTimeoutMs(), 1000) << "the loop wakes for the clock's second at least";
    // 29,000 ms comes to 528 ticks, just over 29 s, and the next step of 19 ticks passes the 30 s
    // time-out.
    Advance(29'000);
    app->Idle();
    EXPECT_TRUE(driver.Opening());
    Advance(1'000);
    app->Idle();
    EXPECT_FALSE(driver.Opening());
    EXPECT_FALSE(app->Connected);
    EXPECT_THAT(SessionLines(),
                ElementsAre("-- Connecting to 127.0.0.1:7000", "-- 127.0.0.1:7000 did not answer",
                            HasSubstr("-- Reconnecting in ")));

    // The next attempt connects, and logs in as the first one would have.
    driver.stallOpens = false;
    // The announced pause is in whole seconds, so a second is added to be past the exact one.
    Advance(AnnouncedPause() * 1000 + 1000);
    app->Idle();
    EXPECT_TRUE(app->Connected);
    EXPECT_THAT(SessionLines(), Contains("-- Connected"));
    EXPECT_EQ(driver.TakeWritten(), LoginLines());
}

TEST_F(ConnectUnderWayTest, ATlsPeerThatStallsMidHandshakeShowsItsReasonAfterTheTimeOut) {
    // The real driver in place of the fake, against a loopback listener that takes the
    // connection and never answers the client's hello.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    // The port in the zeroed address is 0, which lets the system pick a free one; getsockname
    // reads it back for the saved server line.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&sa), len), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&sa), &len), 0);
    const std::string port = std::to_string(ntohs(sa.sin_port));
    const std::filesystem::path resolv = home.ConfigFile().parent_path() / "resolv.conf";
    TempHome::Write(resolv, "");
    platform::Vectors().Set(0x60, nullptr);
    net::SocketDriver real(resolv.string());
    ASSERT_TRUE(real.Install());
    ASSERT_TRUE(net::FindTcpDriver());
    // The application goes before the driver it calls, however the test ends.
    struct AppFirst {
        std::unique_ptr<app::TIrcApp>& app;
        // Locals are destroyed in reverse order, and this one is declared after the driver. It
        // therefore runs first, also when a failed ASSERT returns early.
        ~AppFirst() { app.reset(); }
    } appFirst{app};
    // Assigning the new application directly would build it while the old one still existed.
    app.reset();
    auto b = std::make_unique<tv::THeadlessBackend>(tv::TPoint{80, 25});
    // The pointer is taken before the move below empties b.
    backend = b.get();
    app = std::make_unique<app::TIrcApp>(std::move(b), &real);
    app->InitViews();

    // The '+' before the port asks for TLS, as the "(TLS)" in the expected lines shows.
    TempHome::Write(home.ConfigFile(), "ann\r\nAnn\r\nannie\r\n127.0.0.1:+" + port + "\r\n");
    backend->OnEmpty = [](tv::THeadlessBackend& b) { b.PushKey(tv::kbEnter); };
    app->Startup();
    backend->OnEmpty = nullptr;
    const int peer = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    // Connected: the next passes send the hello, which then waits for an answer.
    pollfd hello{peer, POLLIN, 0};
    // Each round lets the application move the handshake on, then waits up to 20 ms of real time
    // for its bytes. After 100 rounds, about 2 s, the check below fails instead of the test
    // hanging.
    for (int i = 0; i < 100 && ::poll(&hello, 1, 0) == 0; ++i) {
        app->Idle();
        ::poll(&hello, 1, 20);
    }
    ASSERT_NE(hello.revents & POLLIN, 0) << "no hello from the client";
    app->Idle();
    EXPECT_FALSE(app->Connected);
    EXPECT_THAT(SessionLines(), ElementsAre("-- Connecting to 127.0.0.1:" + port + " (TLS)"));

    // The handshake's time-out follows the test clock, so the 30 s pass at once.
    Advance(30'000);
    app->Idle();
    EXPECT_FALSE(app->Connected);
    EXPECT_THAT(SessionLines(), ElementsAre("-- Connecting to 127.0.0.1:" + port + " (TLS)",
                                            "TLS: no handshake with 127.0.0.1 in time",
                                            HasSubstr("-- Reconnecting in ")));
    ::close(peer);
    ::close(listener);
}

// The plan is given the time with each call, so it is tested here without an application or a
// clock.
TEST(ReconnectPlan, PausesGrowTo300SecondsWithAFifthOfJitterAndStartAgainAfterSuccess) {
    app::TReconnectPlan plan(42);
    const std::int64_t base[] = {5'000, 10'000, 30'000, 60'000, 300'000, 300'000, 300'000};
    std::int64_t now = 0;
    for (const std::int64_t b : base) {
        const std::int64_t pause = plan.Schedule(now);
        EXPECT_GE(pause, b);
        // The jitter only lengthens a pause: 5,000 ms may become up to 6,000 and 300,000 up to
        // 360,000.
        EXPECT_LE(pause, b + b / 5);
        EXPECT_FALSE(plan.Due(now + pause - 1));
        EXPECT_TRUE(plan.Due(now + pause));
        EXPECT_EQ(plan.MsUntilDue(now), pause);
        // Begin clears the planned time but not the step reached, so the next Schedule gives the
        // longer pause.
        plan.Begin();
        EXPECT_FALSE(plan.Planned());
        now += pause;
    }
    plan.Succeeded();
    // Without the return to the first step this pause would be at least 300,000 ms.
    EXPECT_LE(plan.Schedule(now), 6'000);
}

} // namespace
