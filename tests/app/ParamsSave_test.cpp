// The parameter file is replaced whole or not at all, odd entries of its name are reported,
// and its reading takes the line ends of every editor.

#include "app/Params.h"

#include "irc/Settings.h"
#include "support/CaseName.h"
#include "support/ProgramState.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace {

using support::TempHome;

namespace fs = std::filesystem;
using app::ParamValues;

// One file content and the four values it must give, in file order: user, full name, nick, host.
struct LineEndCase {
    const char* what;
    std::string data;
    std::array<std::string, 4> expected;
};

// gtest finds this by the argument's type and prints the case name; otherwise a failure would show
// the struct as raw bytes.
void PrintTo(const LineEndCase& c, std::ostream* os) {
    *os << c.what;
}

class LineEndTest : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(LineEndTest, GivesTheFourValues) {
    const LineEndCase& c = GetParam();
    const ParamValues v = app::ParseParams(c.data);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(v[i].str(), c.expected[i]) << c.what << ", value " << i + 1;
}

// Longer than four full values together (4 x 255 = 1020), so the reader stops before it meets the
// first line end. That is why its case expects 255 letters and then three empty values, although
// three more lines follow.
const std::string Long2000 = std::string(2000, 'a');

// Strings with an embedded NUL carry an explicit length, as they would otherwise end at it. In
// "a\n\rb\nc\n" the LF ends "a" and the CR ends an empty second line, since only CR followed by LF
// counts as one end. gtest accepts only letters, digits and underscores in a parameter name, so
// the free text goes through CaseName.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEndTest,
    ::testing::Values(
        LineEndCase{
            "CR LF", "ann\r\nAnn Smith\r\nannie\r\nirc\r\n", {"ann", "Ann Smith", "annie", "irc"}},
        LineEndCase{"LF", "ann\nAnn Smith\nannie\nirc\n", {"ann", "Ann Smith", "annie", "irc"}},
        LineEndCase{"CR", "ann\rAnn Smith\rannie\rirc\r", {"ann", "Ann Smith", "annie", "irc"}},
        LineEndCase{"mixed", "ann\nAnn Smith\r\nannie\rirc", {"ann", "Ann Smith", "annie", "irc"}},
        LineEndCase{"LF CR is two line ends", "a\n\rb\nc\n", {"a", "", "b", "c"}},
        LineEndCase{"empty LF lines", "\n\nnick\nhost\n", {"", "", "nick", "host"}},
        LineEndCase{"NUL ends the value",
                    std::string("ann\0junk\r\nfull\r\nni\0\0ck\r\nhost\r\n", 31),
                    {"ann", "full", "ni", "host"}},
        LineEndCase{"NUL at the start of a line",
                    std::string("\0ann\nfull\nnick\nhost\n", 20),
                    {"", "full", "nick", "host"}},
        LineEndCase{"only four lines of 255 are read",
                    Long2000 + "\r\nfull\r\nnick\r\nhost\r\n",
                    {std::string(255, 'a'), "", "", ""}}),
    [](const auto& info) { return support::CaseName(info.param.what); });

// Fails the first write as a full disk does.
ssize_t FullDiskWrite(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}
// Writes only the first byte, then fails: a half-written file must never take the old one's place.
ssize_t ShortThenFailWrite(int fd, const void* data, size_t size) {
    // Remembers between calls that the one byte is out. The caller sees a legal short write first
    // and gets the error when it comes back for the rest.
    static bool wrote = false;
    if (!wrote && size > 0) {
        wrote = true;
        return ::write(fd, data, 1);
    }
    // Ready for the next save, which again starts with a short write.
    wrote = false;
    errno = EIO;
    return -1;
}
// Here all bytes were written and only the flush to disk fails. The save still has to give up, as
// the new content may not have reached the disk.
int BrokenDiskFsync(int) {
    errno = EIO;
    return -1;
}

// SetUp points PrmPath into the temporary home and fills the four global settings that SaveParams
// writes, so a successful save gives exactly `Saved`. No file exists yet at that point; a test
// that needs an old one writes `Old` itself.
class ParamSaveTest : public ::testing::Test, protected support::CleanProgramState {
protected:
    void SetUp() override {
        path_ = home_.Root() / "IRC.PRM";
        app::SetPrmPath(path_.string());
        irc::UserName = "ann";
        irc::FullName = "Ann Smith";
        irc::NickName = "annie";
        irc::IrcHost = "127.0.0.1:6668";
    }
    // The folder holds only these names: a failed save leaves no temporary file behind.
    void ExpectOnly(const fs::path& folder, std::vector<std::string> names) const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(folder))
            found.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so both lists are sorted before they are
        // compared.
        std::sort(found.begin(), found.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(found, names);
    }

    static constexpr const char* Saved = "ann\r\nAnn Smith\r\nannie\r\n127.0.0.1:6668\r\n";
    // Shares no line with `Saved`, so a comparison shows clearly which of the two contents a file
    // holds.
    static constexpr const char* Old = "old\r\nOld Name\r\nold\r\nold.host\r\n";
    TempHome home_;
    fs::path path_;
};

TEST_F(ParamSaveTest, AFailedWriteOrFsyncKeepsTheOldFileWholeAndSaysWhy) {
    // SaveParams takes its write and fsync calls from the caller, so each case breaks one of them
    // and leaves the other real. The text after the colon is the system's message for the errno
    // that was set: ENOSPC or EIO.
    const struct {
        const char* what;
        platform::FileWriteCalls calls;
        const char* message;
    } cases[] = {
        {"full disk", {FullDiskWrite, ::fsync}, "Settings not saved: No space left on device"},
        {"short write, then an error",
         {ShortThenFailWrite, ::fsync},
         "Settings not saved: Input/output error"},
        {"fsync fails", {::write, BrokenDiskFsync}, "Settings not saved: Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written afresh for each case, so damage done by one cannot show up in the next.
        TempHome::Write(path_, Old);
        EXPECT_EQ(app::SaveParams(c.calls), c.message);
        EXPECT_EQ(TempHome::Read(path_), Old);
        // "work" is a folder of the temporary home itself; a third name would be a leftover
        // temporary file.
        ExpectOnly(home_.Root(), {"IRC.PRM", "work"});
    }
}

TEST_F(ParamSaveTest, ALinkedFileIsReplacedBehindItsLinkAndKeepsItsMode) {
    const fs::path target = home_.Root() / "dotfiles" / "irc.prm";
    TempHome::Write(target, Old);
    ::chmod(target.c_str(), 0600);
    // A relative link counts from the folder that holds it, not from the current directory, and
    // the save has to resolve it that way.
    fs::create_symlink("dotfiles/irc.prm", path_);
    EXPECT_EQ(app::SaveParams(), "");
    // Renaming a new file onto `path_` itself would put a plain file in place of the link and
    // leave the target old.
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(TempHome::Read(target), Saved);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask removes the file type bits. A replacement is a new file, so the mode 0600 survives
    // only if the save copies it from the old one.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ExpectOnly(target.parent_path(), {"irc.prm"});
}

TEST_F(ParamSaveTest, ALinkToAFileNotYetThereCreatesItsTarget) {
    fs::create_directories(home_.Root() / "dotfiles");
    // The link dangles: its folder exists, its target does not. It is absolute, where the test
    // above uses a relative one.
    fs::create_symlink(home_.Root() / "dotfiles" / "irc.prm", path_);
    EXPECT_EQ(app::SaveParams(), "");
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(TempHome::Read(home_.Root() / "dotfiles" / "irc.prm"), Saved);
}

TEST_F(ParamSaveTest, ANewFileGetsTheUsualModeUnderTheUmask) {
    // With this mask a file created with 0666 ends up as 0666 & ~027 = 0640. The mask belongs to
    // the whole process, so it is put back before the first check that could leave the test.
    const mode_t old = ::umask(027);
    const std::string result = app::SaveParams();
    ::umask(old);
    EXPECT_EQ(result, "");
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(TempHome::Read(path_), Saved);
}

TEST_F(ParamSaveTest, ADirectoryOfThatNameIsReportedOnReadAndOnSave) {
    fs::create_directories(path_);
    EXPECT_EQ(app::LoadParams(), "Settings not read: Is a directory");
    // A failed read leaves the settings as they were instead of emptying them.
    EXPECT_EQ(irc::UserName.str(), "ann");
    EXPECT_EQ(app::SaveParams(), "Settings not saved: Is a directory");
    EXPECT_TRUE(fs::is_directory(path_));
}

// The name that should be a folder is a file. Both directions report it, and the save must not
// clear the file out of the way to make room for the folder.
TEST_F(ParamSaveTest, AConfigurationFolderThatIsAFileIsReportedOnReadAndOnSave) {
    TempHome::Write(home_.Root() / "zirc", "x");
    app::SetPrmPath((home_.Root() / "zirc" / "IRC.PRM").string());
    EXPECT_EQ(app::LoadParams(), "Settings not read: Not a directory");
    EXPECT_EQ(app::SaveParams(), "Settings not saved: Not a directory");
    EXPECT_EQ(TempHome::Read(home_.Root() / "zirc"), "x");
}

// A first start has no file, so the empty result means "nothing to report" and does not tell a
// missing file from one that was read.
TEST_F(ParamSaveTest, AMissingFileIsNoFailure) {
    EXPECT_EQ(app::LoadParams(), "");
    EXPECT_EQ(irc::UserName.str(), "ann");
}

// Runs `body` in a child process and returns what it returns; the child is ended after five
// seconds, so a call that blocks shows as "blocked" instead of hanging the test.
std::string InChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        ::close(fds[0]);
        ::alarm(5);
        // `body` works on a copy of the process: settings, identity and mounts it changes do not
        // come back to the parent, and neither do failed expectations. The returned string is the
        // only way out.
        const std::string result = body();
        [[maybe_unused]] const ssize_t n = ::write(fds[1], result.data(), result.size());
        // _exit skips the exit handlers and static destructors and does not flush the stdio
        // buffers copied from the parent, which would print their content twice.
        _exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char buf[256];
    ssize_t n = 0;
    // Reading ends when no write end is open any more, which is why the parent closed its own
    // first. It reads before it waits, since a child with more output than the pipe holds would
    // otherwise never finish.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        result.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // alarm ends the child with SIGALRM, so that signal means a blocked call. With any signal,
    // text already received is dropped.
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "blocked" : "died";
    return result;
}

// Opening a FIFO for reading normally waits for a writer, and none comes here. The child turns
// such a wait into "blocked". The reason in the message is the program's own and not an errno
// text.
TEST_F(ParamSaveTest, AFifoOfThatNameNeitherBlocksNorIsRead) {
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    EXPECT_EQ(InChild([] { return app::LoadParams(); }), "Settings not read: not a regular file");
}

// Permissions bind root only on a read-only file system, so as root the child takes the
// identity of an ordinary account for the permission cases.
bool ActAsOrdinaryUser(const fs::path& root) {
    if (::geteuid() != 0)
        return true;
    ::chmod(root.c_str(), 0755);
    // The group goes first, because after setuid the process may no longer change it. Neither step
    // can be undone, so this is called only inside a child.
    return ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

TEST_F(ParamSaveTest, AnUnreadableFileAndAReadOnlyFolderAreReported) {
    TempHome::Write(path_, Old);
    ::chmod(path_.c_str(), 0);
    const fs::path root = home_.Root();
    // Only the child gives up its identity; the test process keeps the rights it needs to change
    // the modes back.
    const std::string unreadable = InChild(
        [&] { return ActAsOrdinaryUser(root) ? app::LoadParams() : std::string("no account"); });
    if (unreadable == "no account")
        GTEST_SKIP() << "cannot take an ordinary account's identity here";
    EXPECT_EQ(unreadable, "Settings not read: Permission denied");

    ::chmod(path_.c_str(), 0644);
    ::chmod(root.c_str(), 0555);
    // The folder is now read-only while the file is readable again. Saving puts a new file beside
    // the old one, and that needs write permission on the folder, whatever the mode of the file.
    const std::string readOnly = InChild(
        [&] { return ActAsOrdinaryUser(root) ? app::SaveParams() : std::string("no account"); });
    ::chmod(root.c_str(), 0755);
    EXPECT_EQ(readOnly, "Settings not saved: Permission denied");
    EXPECT_EQ(TempHome::Read(path_), Old);
}

// A child in a mount namespace of its own mounts a tmpfs, so nothing outside sees it.
std::string WithTmpfs(const fs::path& at, const char* options,
                      const std::function<std::string()>& body) {
    // The mounts are first made private all the way down, or the tmpfs could spread back to the
    // parent's namespace. Nothing needs unmounting: the namespace ends with the child. Without the
    // rights for this the result is "no mount", and the caller skips its test.
    return InChild([&]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", at.c_str(), "tmpfs", 0, options) != 0)
            return "no mount";
        return body();
    });
}

TEST_F(ParamSaveTest, OnAFullFileSystemTheOldFileStaysWhole) {
    const fs::path mnt = home_.Root() / "mnt";
    fs::create_directories(mnt);
    const std::string result = WithTmpfs(mnt, "size=8k", [&]() -> std::string {
        const fs::path file = mnt / "IRC.PRM";
        TempHome::Write(file, Old);
        // Fill what is left, so the new file cannot get a single block.
        {
            std::ofstream filler(mnt / "filler", std::ios::binary);
            const std::string block(512, 'f');
            // 64 blocks of 512 bytes are 32 KiB, four times the size of the file system, so the
            // stream is sure to fail first. The flush after each block makes a full disk show at
            // once instead of at closing.
            for (int i = 0; i < 64 && filler; ++i)
                filler << block << std::flush;
        }
        app::SetPrmPath(file.string());
        const std::string message = app::SaveParams();
        // Everything is looked at inside the child, because the mount does not exist for the
        // parent.
        const bool whole = TempHome::Read(file) == Old;
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(mnt))
            ++entries;
        return message + (whole ? "|whole" : "|damaged") + "|" + std::to_string(entries);
    });
    if (result == "no mount")
        GTEST_SKIP() << "cannot mount a tmpfs in a private mount namespace here";
    // The two entries are the old file and the filler; a third would be a temporary file left
    // behind.
    EXPECT_EQ(result, "Settings not saved: No space left on device|whole|2");
}

TEST_F(ParamSaveTest, OnAReadOnlyFileSystemTheSaveIsReported) {
    const fs::path mnt = home_.Root() / "mnt";
    fs::create_directories(mnt);
    const std::string result = WithTmpfs(mnt, "size=64k", [&]() -> std::string {
        const fs::path file = mnt / "IRC.PRM";
        TempHome::Write(file, Old);
        // The old file has to be written before the remount. The 64 KiB leave room enough, so the
        // refusal can only come from the read-only state.
        if (::mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return "no mount";
        app::SetPrmPath(file.string());
        return app::SaveParams() + (TempHome::Read(file) == Old ? "|whole" : "|damaged");
    });
    if (result == "no mount")
        GTEST_SKIP() << "cannot mount a tmpfs in a private mount namespace here";
    EXPECT_EQ(result, "Settings not saved: Read-only file system|whole");
}

} // namespace
