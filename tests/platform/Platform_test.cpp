/*
 * Checks the platform layer against the running system: its clock, heap, file tree, environment
 * and child processes. The tests of the configuration directory and the shell steer the code
 * through environment variables, which ScopedEnv changes for one block and then puts back, so
 * later tests in the same process do not see them. The interrupt tests need no system: a Recorder
 * set in a local vector table shows by its count and the AL value it leaves whether a call reached
 * it.
 */
#include "platform/Clock.h"
#include "platform/CommandShell.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/TickRates.h"
#include "platform/VectorTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Objects for the same name may be nested: they unwind in reverse order, each restoring what it
// found. A null value unsets the variable.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer getenv gave; had_
        // tells a variable set to nothing from one not set.
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_.c_str(), old_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

} // namespace

TEST(Clock, TicksRunAtThePcRate) {
    const auto& c = platform::clock();
    const std::int64_t ms0 = c.MonotonicMs();
    const std::int32_t t0 = c.Ticks();
    ::usleep(250'000);
    const std::int64_t elapsed = c.MonotonicMs() - ms0;
    const std::int32_t ticks = c.Ticks() - t0;
    // Reckoned from the measured time, as usleep may sleep longer than asked. Whole ticks can miss
    // the exact span by about one at its edges, hence the 1.5.
    const double expected = static_cast<double>(elapsed) * platform::TicksPerSecond / 1000;
    EXPECT_NEAR(ticks, expected, 1.5);
}

TEST(Clock, LocalTimeFieldsAreInRange) {
    const platform::TimeOfDay t = platform::clock().LocalTime();
    EXPECT_LT(t.hour, 24);
    EXPECT_LT(t.minute, 60);
    // Second 60 is valid during a leap second.
    EXPECT_LT(t.second, 61);
    EXPECT_LT(t.hundredths, 100);
}

TEST(Memory, FreeHeapMovesWhenMemoryIsAllocatedAndFreed) {
    std::vector<std::unique_ptr<char[]>> blocks;
    // Blocks above the allocator's per-thread cache size, which it does not count as free.
    for (int i = 0; i < 64; ++i)
        blocks.push_back(std::make_unique<char[]>(4096));
    // Frees blocks 10 to 39 while their neighbours on both sides stay allocated, leaving free room
    // inside the heap for the next allocation to take.
    blocks.erase(blocks.begin() + 10, blocks.begin() + 40);
    const std::int64_t before = platform::FreeHeap();
    auto extra = std::make_unique<char[]>(4096);
    EXPECT_NE(platform::FreeHeap(), before);
}

TEST(Files, EntryExistsForFilesAndDirectories) {
    EXPECT_TRUE(platform::EntryExists("/"));
    EXPECT_TRUE(platform::EntryExists("/proc/self/exe"));
    EXPECT_FALSE(platform::EntryExists("/no/such/entry/anywhere"));
}

TEST(Files, FullPathIsAbsoluteAgainstTheCurrentDirectory) {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // The root already ends in a slash; a second one would make the expected path //IRC.PRM.
    const std::string base = std::string(cwd) == "/" ? "/" : std::string(cwd) + "/";
    EXPECT_EQ(platform::FullPath("IRC.PRM"), base + "IRC.PRM");
    EXPECT_EQ(platform::FullPath("/etc/hosts"), "/etc/hosts");
}

TEST(Files, ProgramPathNamesThisExecutable) {
    const std::string path = platform::ProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("test_platform"), std::string::npos);
}

TEST(Files, ConfigDirFollowsXdgConfigHomeThenHome) {
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(platform::ConfigDir(), "/tmp/cfg/zirc/");
    }
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(platform::ConfigDir(), "/home/someone/.config/zirc/");
    }
}

TEST(Files, MakeDirectoriesCreatesMissingParents) {
    // mkdtemp replaces the X's in place, so this must be a writable array.
    char tmpl[] = "/tmp/zirc-mkdir-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string deep = std::string(tmpl) + "/a/b/c/";
    EXPECT_TRUE(platform::MakeDirectories(deep));
    EXPECT_TRUE(platform::EntryExists(deep));
    std::system(("rm -rf " + std::string(tmpl)).c_str());
}

TEST(CommandShell, InterpreterPrefersComspecThenShell) {
    ScopedEnv comspec("COMSPEC", "/bin/true");
    EXPECT_EQ(platform::CommandInterpreter(), "/bin/true");
    EXPECT_TRUE(platform::RunCommandInterpreter());
    {
        ScopedEnv none("COMSPEC", nullptr);
        ScopedEnv shell("SHELL", "/bin/dash");
        EXPECT_EQ(platform::CommandInterpreter(), "/bin/dash");
        // Hides /bin/dash until the block ends; then the three objects unwind and COMSPEC is
        // /bin/true again.
        ScopedEnv noShell("SHELL", nullptr);
        EXPECT_EQ(platform::CommandInterpreter(), "/bin/sh");
    }
    ScopedEnv missing("COMSPEC", "/no/such/shell");
    EXPECT_FALSE(platform::RunCommandInterpreter());
}

namespace {
class Recorder : public platform::InterruptHandler {
public:
    std::span<const std::uint8_t> EntryBytes() const override { return bytes; }
    void Interrupt(platform::Registers& r) override { r.SetAL(0x42), ++calls; }
    std::array<std::uint8_t, 4> bytes{0xEB, 0x01, 0x90, 'T'};
    int calls = 0;
};
} // namespace

TEST(VectorTable, CallsReachTheInstalledHandlerOnly) {
    platform::VectorTable table;
    Recorder r;
    table.Set(0x61, &r);
    platform::Registers regs;
    // Nothing is set at 0x60, so the call must leave AL at zero.
    table.Call(0x60, regs);
    EXPECT_EQ(r.calls, 0);
    EXPECT_EQ(regs.AL(), 0);
    table.Call(0x61, regs);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(regs.AL(), 0x42);
    table.Clear();
    EXPECT_EQ(table.Get(0x61), nullptr);
}

TEST(Registers, ByteHalvesMapOntoTheWords) {
    platform::Registers r;
    r.AX = 0x1234;
    // The low byte 0x34 gives way to 0xFF and the high byte 0x12 stays.
    r.SetAL(0xFF);
    EXPECT_EQ(r.AX, 0x12FF);
    r.SetAH(0x00);
    EXPECT_EQ(r.AX, 0x00FF);
    r.DX = 0;
    r.SetDH(0x02);
    EXPECT_EQ(r.DH(), 0x02);
    EXPECT_EQ(r.DL(), 0x00);
}
