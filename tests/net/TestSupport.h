#pragma once

#include "net/FileDescriptor.h"
#include "platform/Console.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace nettest {

// Collects what is written to the console while it lives.
class CapturedConsole : public platform::Console {
public:
    CapturedConsole() { platform::installConsole(this); }
    ~CapturedConsole() override { platform::installConsole(nullptr); }
    void Write(std::string_view text) override { text_ += text; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// A file of the given text under /tmp, removed again with the object.
class TempFile {
public:
    explicit TempFile(std::string_view text);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A TCP listening socket on 127.0.0.1 with a port of the kernel's choice.
class Listener {
public:
    explicit Listener(int backlog = 8);
    std::uint16_t Port() const { return port_; }
    // Waits for the next connection; an invalid descriptor when none came within the time.
    net::FileDescriptor Accept(int timeoutMs = 5000);

private:
    net::FileDescriptor fd_;
    std::uint16_t port_ = 0;
};

// A listener that takes no more connections: one connection fills its backlog of 0, and the
// kernel drops the SYNs of the next, whose connect then never completes.
class FullListener {
public:
    FullListener();
    std::uint16_t Port() const { return listener_.Port(); }

private:
    Listener listener_{0};
    net::FileDescriptor first_;
};

// Sends all bytes on a blocking socket.
void SendAll(int fd, std::string_view bytes);

} // namespace nettest
