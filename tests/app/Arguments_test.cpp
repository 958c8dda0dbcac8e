/*
 * Checks three small helpers of the application: picking out the nth command line argument,
 * cutting a path down to its folder and telling whether a name exists. The argument cases work
 * through the process-wide list that platform::SetArguments replaces.
 */
#include "app/Arguments.h"
#include "app/PathUtil.h"

#include "platform/CommandLine.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

using support::TempHome;

struct ArgCase {
    std::vector<std::string> args;
    std::string first, second, third;
};

TEST(NthArgumentTest, DashOptionsAreSkipped) {
    // An empty argument still takes up a place, so in the last row "host" comes second. A missing
    // argument reads as empty text too, so the two look the same to the caller.
    const ArgCase cases[] = {
        {{"-x", "annie", "irc.example.net:7000"}, "annie", "irc.example.net:7000", ""},
        {{"annie"}, "annie", "", ""},
        {{"annie", "host", "third"}, "annie", "host", "third"},
        {{"-a", "-b"}, "", "", ""},
        {{"annie", "-v", "host"}, "annie", "host", ""},
        {{}, "", "", ""},
        {{"", "host"}, "", "host", ""},
    };
    for (const ArgCase& c : cases) {
        platform::SetArguments(c.args);
        EXPECT_EQ(app::NthArgument(1).str(), c.first);
        EXPECT_EQ(app::NthArgument(2).str(), c.second);
        EXPECT_EQ(app::NthArgument(3).str(), c.third);
    }
    // The list outlives the test, so the last row is cleared for whatever runs next in this
    // process.
    platform::SetArguments(std::vector<std::string>{});
}

TEST(DirOfPathTest, KeepsEverythingUpToTheLastSlash) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/local/bin/zirc", "/usr/local/bin/"},
        {"/zirc", "/"},
        {"zirc", ""},
        {"a/b/", "a/b/"},
    };
    for (const auto& [path, dir] : cases)
        EXPECT_EQ(app::DirOfPath(path).str(), dir) << path;
}

TEST(FileExistsTest, FilesAndFoldersExistMissingNamesDoNot) {
    TempHome home;
    TempHome::Write(home.Work() / "IRC.PRM", "x");
    std::filesystem::create_directories(home.Work() / "folder");
    EXPECT_TRUE(app::FileExists("IRC.PRM"));
    EXPECT_TRUE(app::FileExists("folder"));
    EXPECT_FALSE(app::FileExists("missing"));
    EXPECT_FALSE(app::FileExists(""));
    // The name is cut to 79 characters before the search.
    const std::string name79(79, 'n');
    // The file's name has exactly 79 characters, so the 84-character name asked for matches only
    // once its last five are dropped.
    TempHome::Write(home.Work() / name79, "x");
    EXPECT_TRUE(app::FileExists(name79 + "extra"));
}

} // namespace
