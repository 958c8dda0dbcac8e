#include "tv/WaitSet.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// Both ends of a pipe, closed with the test.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() {
        for (const int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }
    void Write() { ASSERT_EQ(::write(fds[1], "x", 1), 1); }
    void CloseWriteEnd() {
        ::close(fds[1]);
        fds[1] = -1;
    }
    int in() const { return fds[0]; }
    int out() const { return fds[1]; }
    int fds[2] = {-1, -1};
};

pollfd Want(int fd, short events) {
    return pollfd{fd, events, 0};
}

TEST(WaitSet, ReportsOnlyTheDescriptorsThatAreReady) {
    Pipe quiet, busy;
    busy.Write();
    TWaitSet set;
    std::vector<pollfd> fds = {Want(quiet.in(), POLLIN), Want(busy.in(), POLLIN)};
    EXPECT_EQ(set.Wait(fds, 1000), 1);
    EXPECT_EQ(fds[0].revents, 0);
    EXPECT_EQ(fds[1].revents, POLLIN);
    // Level-triggered, as poll() is: unread data is reported again.
    EXPECT_EQ(set.Wait(fds, 0), 1);
    EXPECT_EQ(fds[1].revents, POLLIN);
}

TEST(WaitSet, TimesOutWithNothingReady) {
    Pipe quiet;
    TWaitSet set;
    std::vector<pollfd> fds = {Want(quiet.in(), POLLIN)};
    fds[0].revents = POLLIN;
    EXPECT_EQ(set.Wait(fds, 10), 0);
    EXPECT_EQ(fds[0].revents, 0);
}

TEST(WaitSet, FollowsTheEventsAndDescriptorsOfEachWait) {
    Pipe p;
    p.Write();
    TWaitSet set;
    std::vector<pollfd> fds = {Want(p.in(), POLLIN), Want(p.out(), 0)};
    EXPECT_EQ(set.Wait(fds, 0), 1);
    // The write end now wanted for room to write, the read end left out though it holds data.
    fds = {Want(p.out(), POLLOUT)};
    EXPECT_EQ(set.Wait(fds, 0), 1);
    EXPECT_EQ(fds[0].revents, POLLOUT);
    fds = {Want(p.out(), 0)};
    EXPECT_EQ(set.Wait(fds, 0), 0);
}

TEST(WaitSet, ANumberUsedAgainForAnotherFileIsWatchedAfresh) {
    TWaitSet set;
    auto first = std::make_unique<Pipe>();
    const int number = first->in();
    std::vector<pollfd> fds = {Want(number, POLLIN)};
    EXPECT_EQ(set.Wait(fds, 0), 0);

    set.Forget(number);
    first.reset();
    Pipe second;
    // The lowest free number is the one just closed, but only dup2 makes that certain.
    const bool copied = second.in() != number;
    if (copied) {
        ASSERT_EQ(::dup2(second.in(), number), number);
    }
    second.Write();
    EXPECT_EQ(set.Wait(fds, 1000), 1);
    EXPECT_EQ(fds[0].revents, POLLIN);
    if (copied)
        ::close(number);
}

TEST(WaitSet, AClosedWriteEndIsAHangUp) {
    Pipe p;
    p.CloseWriteEnd();
    TWaitSet set;
    std::vector<pollfd> fds = {Want(p.in(), POLLIN)};
    EXPECT_EQ(set.Wait(fds, 1000), 1);
    EXPECT_NE(fds[0].revents & POLLHUP, 0);
}

TEST(WaitSet, OneDescriptorInTwoEntriesGetsEachItsOwnEvents) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ASSERT_EQ(::write(pair[1], "x", 1), 1);
    TWaitSet set;
    std::vector<pollfd> fds = {Want(pair[0], POLLIN), Want(pair[0], POLLOUT)};
    EXPECT_EQ(set.Wait(fds, 1000), 2);
    EXPECT_EQ(fds[0].revents, POLLIN);
    EXPECT_EQ(fds[1].revents, POLLOUT);
    ::close(pair[0]);
    ::close(pair[1]);
}

// epoll takes no regular file; poll() reports one ready at once, and so does the set.
TEST(WaitSet, ARegularFileIsReadyAtOnce) {
    char path[] = "/tmp/zirc-waitset-XXXXXX";
    const int file = ::mkstemp(path);
    ASSERT_GE(file, 0);
    ::unlink(path);
    Pipe quiet;
    TWaitSet set;
    std::vector<pollfd> fds = {Want(quiet.in(), POLLIN), Want(file, POLLIN)};
    EXPECT_EQ(set.Wait(fds, 1000), 1);
    EXPECT_EQ(fds[1].revents, POLLIN);
    quiet.Write();
    EXPECT_EQ(set.Wait(fds, 1000), 2);
    ::close(file);
}

} // namespace
} // namespace tv
