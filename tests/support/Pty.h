#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

namespace support {

// A pseudo-terminal: the backend runs on the slave side, the test plays the terminal on the
// master side, reading what was drawn and typing keys.
class Pty {
public:
    Pty(int cols, int rows) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master_, 0);
        grantpt(master_);
        unlockpt(master_);
        slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
        EXPECT_GE(slave_, 0);
        Resize(cols, rows);
    }
    ~Pty() {
        ::close(slave_);
        ::close(master_);
    }
    int Slave() const { return slave_; }
    void Resize(int cols, int rows) const {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        ioctl(master_, TIOCSWINSZ, &ws);
    }
    void Type(std::string_view bytes) const {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Everything the program has written so far.
    std::string Drain(int waitMs = 50) const {
        std::string all;
        pollfd p{master_, POLLIN, 0};
        char buf[4096];
        while (poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) {
                break;
            }
            all.append(buf, static_cast<std::size_t>(n));
        }
        return all;
    }
    // What the program wrote, read until `wanted` appears or `waitMs` pass (a loaded machine
    // can take seconds to start a child's terminal).
    std::string ReadUntil(std::string_view wanted, int waitMs = 10'000) const {
        std::string seen;
        pollfd p{master_, POLLIN, 0};
        char buf[4096];
        for (int waited = 0; waited < waitMs && seen.find(wanted) == std::string::npos;
             waited += 50) {
            if (poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
                const ssize_t n = ::read(master_, buf, sizeof buf);
                if (n > 0)
                    seen.append(buf, static_cast<std::size_t>(n));
            }
        }
        return seen;
    }

private:
    int master_ = -1;
    int slave_ = -1;
};

} // namespace support
