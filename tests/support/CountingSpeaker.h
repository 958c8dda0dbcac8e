#pragma once

#include "platform/Speaker.h"

namespace support {

// A speaker that counts its beeps.
class CountingSpeaker final : public platform::Speaker {
public:
    void Beep(int hertz, int milliseconds) override {
        ++beeps;
        lastHertz = hertz;
        lastMs = milliseconds;
    }
    int beeps = 0;
    int lastHertz = 0;
    int lastMs = 0;
};

} // namespace support
