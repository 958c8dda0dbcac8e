/*
 * Runs the start-up reading of the settings file against a temporary home and checks what ends up
 * in the global irc::Config. LocateParams has to come first, because ConfigFilePath follows the
 * folder it settles on. LoadConfigFile then fills irc::Config and returns its problems as text, an
 * empty list meaning none. ReadConfigBeforeScreen goes the whole way in one call and writes the
 * problems to a stream.
 */
#include "app/ConfigLoad.h"

#include "app/ParamLocation.h"
#include "irc/ClientConfig.h"
#include "irc/Settings.h"
#include "platform/Files.h"
#include "support/ProgramState.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using support::TempHome;

class ConfigLoadTest : public ::testing::Test, protected support::CleanProgramState {
protected:
    std::filesystem::path ConfigFolder() const { return home.Root() / "config" / "zirc"; }

    TempHome home;
};

TEST_F(ConfigLoadTest, WithoutAFileTheDefaultsHoldAndNothingIsSaid) {
    // A value other than the default, so the comparison below shows that loading resets the
    // settings even when there is no file.
    irc::Config.floodBurst = 9;
    app::LocateParams();
    EXPECT_EQ(app::ConfigFilePath(), (ConfigFolder() / "zirc.conf").string());
    EXPECT_TRUE(app::LoadConfigFile(app::ConfigFilePath()).empty());
    EXPECT_TRUE(irc::Config == irc::ClientConfig{});
    EXPECT_FALSE(std::filesystem::exists(ConfigFolder() / "zirc.conf"));
}

TEST_F(ConfigLoadTest, TheFileInTheConfigFolderIsReadAndItsPathsMadeAbsolute) {
    // One path of each kind: a bare name is taken from the file's own folder, "~/" and a lone "~"
    // from the home directory, and an absolute path stays as it is.
    TempHome::Write(ConfigFolder() / "zirc.conf",
                    "flood.burst = 3\nsasl.password_file = sasl.pw\n"
                    "server.password_file = ~/bnc.pw\nlog.folder = /var/log/zirc\n"
                    "sasl.cert_file = ~\n");
    app::LocateParams();
    EXPECT_TRUE(app::LoadConfigFile(app::ConfigFilePath()).empty());
    EXPECT_EQ(irc::Config.floodBurst, 3);
    EXPECT_EQ(irc::Config.saslPasswordFile, (ConfigFolder() / "sasl.pw").string());
    EXPECT_EQ(irc::Config.serverPasswordFile, platform::HomeDir() + "/bnc.pw");
    EXPECT_EQ(irc::Config.logFolder, "/var/log/zirc");
    EXPECT_EQ(irc::Config.saslCertFile, platform::HomeDir());
}

TEST_F(ConfigLoadTest, BesideAnIrcPrmInTheCurrentDirectoryTheFileThereIsUsed) {
    TempHome::Write(home.Work() / "IRC.PRM", "u\r\nf\r\nn\r\nlocal.host\r\n");
    TempHome::Write(home.Work() / "zirc.conf", "display.bell = none\nsasl.key_file = k.pem\n");
    // The two files disagree on the bell, so the value read tells which one was used.
    TempHome::Write(ConfigFolder() / "zirc.conf", "display.bell = all\n");
    app::LocateParams();
    EXPECT_EQ(app::ConfigFilePath(), (home.Work() / "zirc.conf").string());
    EXPECT_TRUE(app::LoadConfigFile(app::ConfigFilePath()).empty());
    EXPECT_EQ(irc::Config.bell, irc::BellPolicy::None);
    EXPECT_EQ(irc::Config.saslKeyFile, (home.Work() / "k.pem").string());
}

TEST_F(ConfigLoadTest, AZircConfHereWithoutAnIrcPrmHereIsNotRead) {
    TempHome::Write(home.Work() / "zirc.conf", "display.bell = none\n");
    app::LocateParams();
    EXPECT_TRUE(app::LoadConfigFile(app::ConfigFilePath()).empty());
    EXPECT_EQ(irc::Config.bell, irc::BellPolicy::Mentions);
}

TEST_F(ConfigLoadTest, ProblemsGoToTheReportWithPathAndLineAndTheRestIsTaken) {
    const std::string path = (ConfigFolder() / "zirc.conf").string();
    TempHome::Write(path,
                    "# settings\r\nflood.burst = lots\r\ndisplay.timestamps = on\r\nbogus\r\n");
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> report(std::tmpfile(), std::fclose);
    ASSERT_TRUE(report);
    app::ReadConfigBeforeScreen(report.get());
    EXPECT_TRUE(irc::Config.timestamps);
    EXPECT_EQ(irc::Config.floodBurst, 5);

    // A stream that was written must be repositioned before it is read.
    std::rewind(report.get());
    std::string written;
    for (int c; (c = std::fgetc(report.get())) != EOF;)
        written += static_cast<char>(c);
    EXPECT_EQ(written, "zirc: " + path +
                           ":2: flood.burst: 'lots' is not a whole number from 1 to 100\n" +
                           "zirc: " + path + ":4: no '=' after the key\n");
}

TEST_F(ConfigLoadTest, AFileThatCannotBeReadIsOneProblemAndTheDefaults) {
    // A directory of that name exists but cannot be read as a file.
    std::filesystem::create_directories(ConfigFolder() / "zirc.conf");
    irc::Config.timestamps = true;
    app::LocateParams();
    const std::vector<std::string> problems = app::LoadConfigFile(app::ConfigFilePath());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], (ConfigFolder() / "zirc.conf").string() +
                               ": not a regular file; the defaults are used");
    EXPECT_FALSE(irc::Config.timestamps);
}

} // namespace
