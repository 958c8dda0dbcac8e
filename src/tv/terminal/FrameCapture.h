#pragma once

#include <string>

namespace tv {

// Catches what the screen library writes while a frame is made, so the frame can be handed to
// the terminal without blocking. Between Begin and End the library's output descriptor refers to
// an in-memory file; End points it at the terminal again and returns the bytes. Without an
// in-memory file the library writes to the terminal directly and End returns nothing.
class FrameCapture {
public:
    explicit FrameCapture(int libraryFd);
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    void Begin();
    std::string End();

private:
    int libraryFd_;
    int terminalFd_ = -1; // a copy of what libraryFd_ referred to at the start
    int memoryFd_ = -1;
    bool capturing_ = false;
};

} // namespace tv
