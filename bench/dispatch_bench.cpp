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
#include <utility>

namespace {

// A headless application with the "IRC session" window and the channel #bench joined.
class BenchDesk {
public:
    BenchDesk() : app_(std::make_unique<tv::THeadlessBackend>(tv::TPoint{80, 25})) {
        app_.InitViews();
        irc::ResetSettings();
        irc::installDesktopPort(&routes_);
        irc::NickName = "me";
        windows::OpenSessionWindow("IRC session", "");
        // Joined as in a session, so that the channel's names list is kept.
        driver.AddLine(":me!u@h JOIN #bench");
        irc::ReceiveStep();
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

// Times receiving what the desk's driver holds; building and tearing down the desk stay
// outside the timing.
void TimeReceiving(benchmark::State& state, std::unique_ptr<BenchDesk> desk) {
    state.ResumeTiming();
    desk->ReceiveAll();
    state.PauseTiming();
    desk.reset();
    state.ResumeTiming();
}

// Channel lines spread over many open channel windows, one after another: the cost of a line
// should not grow with the number of windows.
void SpreadLines(benchmark::State& state) {
    const auto channels = static_cast<int>(state.range(0));
    constexpr int count = 100000;
    SilentSpeaker silent;
    platform::installSpeaker(&silent);
    std::int64_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto desk = std::make_unique<BenchDesk>();
        for (int c = 0; c < channels; ++c)
            windows::OpenSessionWindow("#c" + std::to_string(c), "#c" + std::to_string(c));
        for (int i = 0; i < count; ++i)
            desk->driver.AddLine(":bob!bob@host.example PRIVMSG #c" + std::to_string(i % channels) +
                                 " :message number " + std::to_string(i) +
                                 " with a few words of chat in it");
        TimeReceiving(state, std::move(desk));
        lines += count;
    }
    platform::installSpeaker(nullptr);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(SpreadLines)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

// JOINs the server makes for the user, each with its names reply: each opens a channel window.
void ForcedJoins(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::int64_t joins = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto desk = std::make_unique<BenchDesk>();
        for (int i = 0; i < count; ++i) {
            const std::string channel = "#j" + std::to_string(i);
            desk->driver.AddLine(":me!u@host.example JOIN " + channel);
            desk->driver.AddLine(":irc.example.net 353 me = " + channel +
                                 " :me @alice +bob carol dave");
            desk->driver.AddLine(":irc.example.net 366 me " + channel + " :End of /NAMES list.");
        }
        TimeReceiving(state, std::move(desk));
        joins += count;
    }
    state.counters["joins/s"] =
        benchmark::Counter(static_cast<double>(joins), benchmark::Counter::kIsRate);
}
BENCHMARK(ForcedJoins)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

// Private messages from new nicks, each opening its query window: the last window should cost
// what the first did.
void QueryWindows(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    SilentSpeaker silent;
    platform::installSpeaker(&silent);
    std::int64_t windows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto desk = std::make_unique<BenchDesk>();
        for (int i = 0; i < count; ++i)
            desk->driver.AddLine(":nick" + std::to_string(i) + "!u@host.example PRIVMSG me :hi");
        TimeReceiving(state, std::move(desk));
        windows += count;
    }
    platform::installSpeaker(nullptr);
    state.counters["windows/s"] =
        benchmark::Counter(static_cast<double>(windows), benchmark::Counter::kIsRate);
}
BENCHMARK(QueryWindows)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
