// Throughput of the receive step: server lines through the parser, the dispatch and the routing
// broadcasts into a real session window on a headless desktop.
#include "../tests/support/FakeTcpDriver.h"
#include "irc/Dispatch.h"
#include "irc/Settings.h"
#include "platform/Speaker.h"
#include "tv/Application.h"
#include "tv/terminal/HeadlessBackend.h"
#include "windows/SessionRoutes.h"
#include "windows/SessionWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// A headless application with the "IRC session" window and the channel #bench open.
class BenchDesk {
public:
    BenchDesk() : app_(std::make_unique<tv::THeadlessBackend>(tv::TPoint{80, 25})) {
        app_.InitViews();
        irc::ResetSettings();
        irc::installDesktopPort(&routes_);
        irc::NickName = "me";
        windows::OpenSessionWindow("IRC session", "");
        windows::OpenSessionWindow("#bench", "#bench");
    }
    ~BenchDesk() { irc::ResetSettings(); }

    // Receive steps until the driver is drained, flushing the screen once per 16 ms frame as the
    // program loop does, and once at the end.
    void ReceiveAll() {
        auto last = std::chrono::steady_clock::now();
        while (driver.HasUnreadLines()) {
            irc::ReceiveStep();
            const auto now = std::chrono::steady_clock::now();
            if (now - last >= std::chrono::milliseconds(16)) {
                app_.FlushScreen();
                last = now;
            }
        }
        app_.FlushScreen();
    }
    // Whether the flushed screen shows `text` on some row.
    bool Shows(const std::string& text) {
        auto& backend = static_cast<tv::THeadlessBackend&>(app_.Backend());
        for (int y = 0; y < backend.ScreenSize().y; ++y)
            if (backend.RowText(y).find(text) != std::string::npos)
                return true;
        return false;
    }

    support::FakeTcpDriver driver;

private:
    tv::TApplication app_;
    windows::TSessionRoutes routes_;
};

class SilentSpeaker final : public platform::Speaker {
public:
    void Beep(int, int) override {}
};

// `count` channel messages made by `text`, received and drawn; reports lines/s.
template <class MakeText> void ReceiveMessages(benchmark::State& state, MakeText text) {
    constexpr int count = 100000;
    SilentSpeaker silent;
    platform::installSpeaker(&silent);
    std::int64_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto desk = std::make_unique<BenchDesk>();
        for (int i = 0; i < count; ++i)
            desk->driver.AddLine(":bob!bob@host.example PRIVMSG #bench :" + text(i));
        state.ResumeTiming();
        desk->ReceiveAll();
        state.PauseTiming();
        if (!desk->Shows("message number " + std::to_string(count - 1) + " ")) {
            state.SkipWithError("the last line is not on the screen");
            break;
        }
        desk.reset();
        state.ResumeTiming();
        lines += count;
    }
    platform::installSpeaker(nullptr);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

void ChannelMessages(benchmark::State& state) {
    ReceiveMessages(state, [](int i) {
        return "message number " + std::to_string(i) + " with a few words of chat in it";
    });
}
BENCHMARK(ChannelMessages)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same lines with a bold word, a coloured word with a background and a reset in each.
void FormattedMessages(benchmark::State& state) {
    ReceiveMessages(state, [](int i) {
        return "message number " + std::to_string(i) +
               " with \x02"
               "a few\x02 words of \x03"
               "04,12chat\x0F in it";
    });
}
BENCHMARK(FormattedMessages)->Unit(benchmark::kMillisecond)->Iterations(3);

void NamesReply(benchmark::State& state) {
    constexpr int count = 10000;
    std::string reply = ":irc.example.net 353 me = #bench :";
    // The names come in no particular order, as a server sends them (7919 is prime, so this
    // visits every number once).
    for (int i = 0; i < count; ++i)
        reply += (i % 7 == 0 ? "@nick" : "nick") + std::to_string(i * 7919 % count) + " ";
    std::int64_t names = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto desk = std::make_unique<BenchDesk>();
        desk->driver.AddLine(reply);
        state.ResumeTiming();
        desk->ReceiveAll();
        state.PauseTiming();
        if (!desk->Shows("nick0 ")) {
            state.SkipWithError("the names list does not show the first name");
            break;
        }
        desk.reset();
        state.ResumeTiming();
        names += count;
    }
    state.counters["names/s"] =
        benchmark::Counter(static_cast<double>(names), benchmark::Counter::kIsRate);
}
BENCHMARK(NamesReply)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
