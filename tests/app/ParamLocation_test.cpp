#include "app/ParamLocation.h"

#include "app/HostIdentity.h"
#include "app/NetWare.h"
#include "app/NetWareShell.h"
#include "app/Params.h"
#include "irc/Settings.h"
#include "support/ProgramState.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

using support::TempHome;

// A network shell with one connection that answers both bindery requests.
class OneUserShell final : public app::NetWareShell {
public:
    std::uint8_t ConnectionNumber() override { return 3; }
    std::uint8_t BinderyRequest(std::span<const std::uint8_t> request,
                                std::span<std::uint8_t> reply) override {
        // The third byte of the request selects the answer: one kind gets the id at offset 2 and
        // the login name at offset 8, any other gets the full name at offset 2. Both names are
        // copied without a closing NUL, so their end depends on what the reply buffer already
        // held.
        const std::uint8_t sub = request[2];
        if (sub == 0x16) {
            const std::uint8_t id[4] = {0x00, 0x01, 0xA2, 0xB3};
            std::copy(std::begin(id), std::end(id), reply.begin() + 2);
            const std::string login = "JSMITH";
            std::copy(login.begin(), login.end(), reply.begin() + 8);
        } else {
            const std::string full = "Jane Smith";
            std::copy(full.begin(), full.end(), reply.begin() + 2);
        }
        return 0;
    }
};

class ParamLocationTest : public ::testing::Test, protected support::CleanProgramState {
protected:
    TempHome home;
};

TEST_F(ParamLocationTest, WithoutAFileHereItIsTheConfigurationFolder) {
    app::LocateParams();
    EXPECT_EQ(app::PrmDir.str(), (home.Root() / "config" / "zirc").string() + "/");
    EXPECT_EQ(app::PrmPath.str(), home.ConfigFile().string());
}

// Both places hold a file with a different host, so the host that is loaded tells which one was
// chosen, and the unchanged configuration file shows that the save went to the same one.
TEST_F(ParamLocationTest, AFileInTheCurrentDirectoryWinsAndIsWrittenBackByItsFullPath) {
    TempHome::Write(home.Work() / "IRC.PRM", "u\r\nf\r\nn\r\nlocal.host\r\n");
    TempHome::Write(home.ConfigFile(), "u\r\nf\r\nn\r\nconfig.host\r\n");
    app::LocateParams();
    EXPECT_EQ(app::PrmPath.str(), (home.Work() / "IRC.PRM").string());
    app::LoadParams();
    EXPECT_EQ(irc::IrcHost.str(), "local.host");

    // The path is absolute: leaving the directory still writes the same file.
    std::filesystem::current_path(home.Root());
    irc::IrcHost = "changed.host";
    app::SaveParams();
    EXPECT_EQ(TempHome::Read(home.Work() / "IRC.PRM"), "u\r\nf\r\nn\r\nchanged.host\r\n");
    EXPECT_EQ(TempHome::Read(home.ConfigFile()), "u\r\nf\r\nn\r\nconfig.host\r\n");
    EXPECT_FALSE(std::filesystem::exists(home.Root() / "IRC.PRM"));
}

TEST_F(ParamLocationTest, WithoutANetworkTheAccountGivesTheNames) {
    // getpwuid_r puts the strings into this buffer and lets the passwd fields point into it, so it
    // has to live as long as `found` is used.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    ASSERT_EQ(::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found), 0);
    // A return of 0 with a null result means the user id has no entry, hence the second check.
    ASSERT_NE(found, nullptr);
    // Stale values show that LocateParams overwrites names already set.
    irc::UserName = "stale";
    irc::FullName = "Stale Name";
    app::LocateParams();
    EXPECT_EQ(irc::UserName.str(), found->pw_name);
    EXPECT_EQ(irc::FullName, app::FullNameFromComment(found->pw_gecos));
    EXPECT_NE(irc::UserName.str(), "stale");
}

TEST_F(ParamLocationTest, OnANetworkTheMailFolderAndBinderyNamesAreUsed) {
    OneUserShell shell;
    app::installNetWareShell(&shell);
    app::LocateParams();
    // The id bytes 00 01 A2 B3 become the folder name in hexadecimal without the leading zeros:
    // 0001A2B3 gives 1A2B3.
    EXPECT_EQ(app::PrmDir.str(), "SYS:MAIL\\1A2B3\\");
    EXPECT_EQ(app::PrmPath.str(), "SYS:MAIL\\1A2B3\\IRC.PRM");
    EXPECT_EQ(irc::UserName.str(), "JSMITH");
    EXPECT_EQ(irc::FullName.str(), "Jane Smith");
}

TEST(FullNameFromCommentTest, StopsAtTheFirstComma) {
    const std::pair<const char*, const char*> cases[] = {
        {"Ann Smith,Room 1,555-1234,", "Ann Smith"},
        {"Ann Smith", "Ann Smith"},
        {",Room 1", ""},
        {"", ""},
    };
    for (const auto& [comment, expected] : cases)
        EXPECT_EQ(app::FullNameFromComment(comment).str(), expected) << comment;
}

} // namespace
