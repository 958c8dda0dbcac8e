#pragma once

namespace platform {

// The PC speaker: here the terminal bell. Tests install a speaker that counts the beeps.
class Speaker {
public:
    virtual ~Speaker() = default;
    virtual void Beep(int hertz, int milliseconds) = 0;
};

Speaker& speaker();
void installSpeaker(Speaker* s);

} // namespace platform
