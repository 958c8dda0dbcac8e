#pragma once

#include "platform/Console.h"

#include <string>
#include <string_view>
#include <vector>

namespace app {

// Collects what is written to the console while the screen is taken, where plain output
// would be drawn over the windows. Installed for as long as it lives.
class THeldConsole final : public platform::Console {
public:
    THeldConsole();
    ~THeldConsole() override;
    THeldConsole(const THeldConsole&) = delete;
    THeldConsole& operator=(const THeldConsole&) = delete;

    void Write(std::string_view text) override;
    // The complete lines so far, and a last unfinished one; the console is empty afterwards.
    std::vector<std::string> TakeLines();

private:
    platform::Console* previous_;
    std::string text_;
};

} // namespace app
