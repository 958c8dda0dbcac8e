// The waits of a connection being opened: the screen and the keys are served meanwhile, and the
// quit command gives the attempt up at once.
#include "AppFixture.h"

#include "app/ConnectPump.h"
#include "net/Waiting.h"
#include "tv/Desktop.h"
#include "windows/SessionWindow.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using ConnectPumpTest = AppTest;

// A socket that never becomes readable while the test runs.
class QuietSocket {
public:
    QuietSocket() { ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_); }
    ~QuietSocket() {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    QuietSocket(const QuietSocket&) = delete;
    QuietSocket& operator=(const QuietSocket&) = delete;
    int Fd() const { return fds_[0]; }

private:
    int fds_[2] = {-1, -1};
};

TEST_F(ConnectPumpTest, KeysTypedDuringAWaitAreShownBeforeItEnds) {
    tv::TRect r = tv::TProgram::deskTop->GetExtent();
    auto* w = new windows::TSessionWindow(r, "IRC session", "");
    tv::TProgram::deskTop->Insert(w);
    app->FlushScreen();
    QuietSocket socket;
    clock.stepMs = 10; // the wait's time passes as it reads the clock
    Type("hi");
    {
        app::TConnectPump pump(*app);
        EXPECT_FALSE(net::WaitUntil(socket.Fd(), POLLIN, clock.MonotonicMs() + 300));
        EXPECT_FALSE(pump.QuitAsked());
    }
    EXPECT_NE(backend->RowText(r.b.y - 1).find("hi"), std::string::npos) << ScreenText();
}

TEST_F(ConnectPumpTest, AltXGivesTheWaitUpAtOnceAndIsKeptForTheEventLoop) {
    QuietSocket socket;
    clock.stepMs = 1;
    backend->PushKey(tv::kbAltX);
    app::TConnectPump pump(*app);
    const std::int64_t start = clock.MonotonicMs();
    EXPECT_FALSE(net::WaitUntil(socket.Fd(), POLLIN, start + 30'000));
    EXPECT_TRUE(pump.QuitAsked());
    EXPECT_TRUE(net::WaitCancelled());
    EXPECT_LT(clock.MonotonicMs() - start, 1'000) << "no waiting out the time-out";
}

TEST_F(ConnectPumpTest, AReadySocketEndsTheWaitWithItsEvents) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    app::TConnectPump pump(*app);
    EXPECT_TRUE(net::WaitUntil(fds[0], POLLIN, clock.MonotonicMs() + 30'000));
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace
