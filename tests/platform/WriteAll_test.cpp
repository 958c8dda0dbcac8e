// Writing what must go out on the way out of the program, to a descriptor that may take nothing.

#include "platform/WriteAll.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

class Pipe {
public:
    Pipe() { EXPECT_EQ(::pipe(fds_), 0); }
    ~Pipe() {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int Read() const { return fds_[0]; }
    int Write() const { return fds_[1]; }
    // Fills the pipe to the brim, leaving its write end blocking as it was.
    void Fill() const {
        const int flags = ::fcntl(Write(), F_GETFL);
        ::fcntl(Write(), F_SETFL, flags | O_NONBLOCK);
        const std::string chunk(4096, 'x');
        while (::write(Write(), chunk.data(), chunk.size()) > 0) {
        }
        const char one = 'x';
        while (::write(Write(), &one, 1) > 0) {
        }
        ::fcntl(Write(), F_SETFL, flags);
    }

private:
    int fds_[2] = {-1, -1};
};

TEST(WriteAllWithin, ADescriptorThatTakesEverythingGetsEverything) {
    Pipe pipe;
    EXPECT_TRUE(platform::WriteAllWithin(pipe.Write(), "modes off", 500));
    char got[16] = {};
    EXPECT_EQ(::read(pipe.Read(), got, sizeof got), 9);
    EXPECT_EQ(std::string(got, 9), "modes off");
}

TEST(WriteAllWithin, ADescriptorNobodyReadsIsGivenUpAndLeftBlocking) {
    Pipe pipe;
    pipe.Fill();
    // Without the limit this write would never return.
    EXPECT_FALSE(platform::WriteAllWithin(pipe.Write(), "modes off", 20));
    EXPECT_EQ(::fcntl(pipe.Write(), F_GETFL) & O_NONBLOCK, 0) << "the shared flags are put back";
}

} // namespace
