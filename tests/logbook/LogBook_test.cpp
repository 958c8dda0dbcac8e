// The log book against a real temporary folder, with the fake clock for the time stamps.
#include "logbook/LogBook.h"
#include "support/FakeClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, just like an empty one. The
// test that polls for a line leans on this, since it starts reading before the file need exist.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

unsigned Mode(const fs::path& path) {
    // Starts zeroed, so a path that lstat cannot find gives mode 0 and fails the comparisons with
    // 0700 and 0600. lstat looks at a link itself and not at its target.
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 0777U;
}

class LogBookTest : public ::testing::Test {
protected:
    support::TempHome home;
    support::FakeClock clock;
    // Built from home, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    fs::path folder = home.Root() / "logs";
};

TEST_F(LogBookTest, EachWindowHasItsFileAndEachLineItsTime) {
    logbook::TLogBook book(folder.string(), "irc.Example.net");
    clock.date = {2026, 3, 7};
    clock.now = {9, 5, 2, 0};
    // The two 0x02 bytes are formatting and are gone from the expected line. The escape ends at
    // the h, which is no hex digit.
    book.Append("#Zendrel", "(bob) \x02hi\x02 all");
    book.Append("", "-- PING PONG --");
    clock.now = {23, 59, 59, 99};
    book.Append("#zendrel", "<me> late");
    book.Append("../Bob", "(bob) psst");
    book.Flush();
    EXPECT_EQ(Read(folder / "irc.example.net" / "#zendrel.log"),
              "2026-03-07 09:05:02 (bob) hi all\n2026-03-07 23:59:59 <me> late\n");
    // An empty window name goes to a file beside the network's folder, irc.example.net.log, not to
    // one inside it.
    EXPECT_EQ(Read(folder / "irc.example.net.log"), "2026-03-07 09:05:02 -- PING PONG --\n");
    // The leading dot and the slash of ../Bob are written as %2e and %2f, so the name does not
    // climb out of the network's folder.
    EXPECT_EQ(Read(folder / "irc.example.net" / "%2e.%2fbob.log"),
              "2026-03-07 23:59:59 (bob) psst\n");
    EXPECT_EQ(Mode(folder), 0700U);
    EXPECT_EQ(Mode(folder / "irc.example.net"), 0700U);
    EXPECT_EQ(Mode(folder / "irc.example.net" / "#zendrel.log"), 0600U);
    EXPECT_EQ(book.TakeProblem(), "");
}

TEST_F(LogBookTest, AppendsToWhatAnEarlierRunWrote) {
    {
        logbook::TLogBook book(folder.string(), "net");
        book.Append("#a", "first run");
    }
    logbook::TLogBook book(folder.string(), "net");
    book.Append("#a", "second run");
    book.Flush();
    EXPECT_EQ(Read(folder / "net" / "#a.log"),
              "2026-12-30 12:00:00 first run\n2026-12-30 12:00:00 second run\n");
}

// What is queued when the book goes is written out, however much of it there is.
TEST_F(LogBookTest, EveryQueuedLineIsWrittenBeforeTheBookIsGone) {
    {
        logbook::TLogBook book(folder.string(), "net");
        for (int i = 0; i < 20000; ++i)
            book.Append("#flood", "line " + std::to_string(i));
    }
    const std::string text = Read(folder / "net" / "#flood.log");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 20000);
    EXPECT_TRUE(text.ends_with(" line 19999\n"));
}

// A line is on disk without a Flush and without the book going: the writer does not wait for
// more. The wait here is a bound for a slow machine, not a measurement.
TEST_F(LogBookTest, ALineReachesTheFileWithoutAFlush) {
    logbook::TLogBook book(folder.string(), "net");
    book.Append("#a", "soon");
    const fs::path file = folder / "net" / "#a.log";
    // At most 1000 polls 10 ms apart, about ten seconds, and the loop ends at the first content
    // seen.
    for (int i = 0; i < 1000 && Read(file).empty(); ++i)
        ::usleep(10000);
    EXPECT_EQ(Read(file), "2026-12-30 12:00:00 soon\n");
}

TEST_F(LogBookTest, AFileThatCannotBeMadeIsReportedOnceAndNothingElseIsHurt) {
    fs::create_directories(folder);
    // A plain file takes the name the network's folder needs, so #a has nowhere to go, while
    // net.log lies beside it and still works. The temporary stream closes at the end of the
    // statement, before the book starts.
    std::ofstream(folder / "net") << "a file where the folder should be";
    logbook::TLogBook book(folder.string(), "net");
    book.Append("#a", "lost");
    book.Append("#a", "lost too");
    book.Append("", "kept");
    book.Flush();
    const std::string problem = book.TakeProblem();
    EXPECT_NE(problem.find((folder / "net").string()), std::string::npos) << problem;
    EXPECT_EQ(book.TakeProblem(), "");
    // Tried again with the next line, but not reported again: the report would be logged, fail
    // and be reported for ever.
    book.Append("#a", "still lost");
    book.Flush();
    EXPECT_EQ(book.TakeProblem(), "");
    EXPECT_EQ(Read(folder / "net.log"), "2026-12-30 12:00:00 kept\n");
}

TEST_F(LogBookTest, ALinkInPlaceOfTheFileIsNotFollowed) {
    fs::create_directories(folder / "net");
    const fs::path target = home.Root() / "elsewhere";
    std::ofstream(target) << "untouched";
    fs::create_symlink(target, folder / "net" / "#a.log");
    logbook::TLogBook book(folder.string(), "net");
    book.Append("#a", "redirected?");
    book.Flush();
    EXPECT_EQ(Read(target), "untouched");
    EXPECT_NE(book.TakeProblem(), "");
}

TEST_F(LogBookTest, TheDefaultFolderFollowsXdgStateHome) {
    ::setenv("XDG_STATE_HOME", "/state/home", 1);
    EXPECT_EQ(logbook::DefaultLogFolder(), "/state/home/zirc/logs");
    ::setenv("XDG_STATE_HOME", "relative/not/used", 1);
    // A relative value is ignored, and the result has to equal that for an unset variable below.
    // Only the end is compared, because the front depends on who runs the test.
    const std::string fallback = logbook::DefaultLogFolder();
    EXPECT_TRUE(fallback.ends_with("/.local/state/zirc/logs")) << fallback;
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(logbook::DefaultLogFolder(), fallback);
}

} // namespace
