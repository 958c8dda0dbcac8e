/*
 * Checks the parameter file from its bytes up to the program's settings. ParseParams and
 * FormatParams are tried on plain strings first, the one turning bytes into four values and the
 * other turning them back. The fixture tests then run LoadParams and SaveParams, which carry the
 * same values between the global settings and the file PrmPath names. They set the settings
 * beforehand, so that a value kept can be told from a value loaded.
 */
#include "app/Params.h"

#include "irc/Settings.h"
#include "support/CaseName.h"
#include "support/ProgramState.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using support::TempHome;

using app::ParamValues;
using app::ParseParams;

// `readError` says that reading broke off after `data`, so a last line without an end may be
// incomplete.
struct ParseCase {
    const char* what;
    std::string data;
    bool readError;
    std::array<std::string, 4> expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.what;
}

class ParseParamsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseParamsTest, GivesTheFourValues) {
    const ParseCase& c = GetParam();
    const ParamValues v = ParseParams(c.data, c.readError);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(v[i].str(), c.expected[i]) << c.what << ", value " << i + 1;
}

// Longer than one value may be, but short enough that the lines after it are still read: the value
// is cut to 255 and the other 45 letters are skipped, not taken as the second value.
const std::string Long300 = std::string(300, 'a');
const std::string LfOnly = "ann\nAnn Smith\nannie\nirc.example.net\n";

// Two pairs show the fine distinctions. An unfinished last line counts at the normal end of the
// data ("host") but is dropped after a read error ("ni"). Ctrl-Z ends the data wherever it stands:
// the "b" before it is kept, and the lines after it give empty values. In "a\r\n\nb" the CR LF is
// one line end and the extra LF makes an empty second line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseParamsTest,
    ::testing::Values(
        ParseCase{"four lines",
                  "ann\r\nAnn Smith\r\nannie\r\nirc.example.net:6668\r\n",
                  false,
                  {"ann", "Ann Smith", "annie", "irc.example.net:6668"}},
        ParseCase{"two lines only", "ann\r\nAnn Smith\r\n", false, {"ann", "Ann Smith", "", ""}},
        ParseCase{"300-character line",
                  Long300 + "\r\nsecond\r\nnick\r\nhost\r\n",
                  false,
                  {std::string(255, 'a'), "second", "nick", "host"}},
        ParseCase{
            "LF-only line ends", LfOnly, false, {"ann", "Ann Smith", "annie", "irc.example.net"}},
        ParseCase{
            "a LF after CR LF is an empty line", "a\r\n\nb\r\nc\r\n", false, {"a", "", "b", "c"}},
        ParseCase{"CR without LF", "a\rb\rc\rd", false, {"a", "b", "c", "d"}},
        ParseCase{"empty lines give empty values",
                  "\r\n\r\nnick\r\nhost\r\n",
                  false,
                  {"", "", "nick", "host"}},
        ParseCase{
            "last line without line end", "a\r\nb\r\nc\r\nhost", false, {"a", "b", "c", "host"}},
        ParseCase{"Ctrl-Z ends the data", "a\r\nb\x1A\r\nc\r\nd\r\n", false, {"a", "b", "", ""}},
        ParseCase{"Ctrl-Z at the start",
                  "\x1A"
                  "a\r\nb\r\n",
                  false,
                  {"", "", "", ""}},
        ParseCase{"empty file", "", false, {"", "", "", ""}},
        ParseCase{"read error after two whole lines", "a\r\nb\r\nni", true, {"a", "b", "", ""}},
        ParseCase{"read error at the start", "", true, {"", "", "", ""}}),
    [](const auto& info) { return support::CaseName(info.param.what); });

TEST(FormatParamsTest, EachValueEndsWithCrLfAndReadsBack) {
    // The empty nick has to keep its own line. Without it the host would move up and be read back
    // as the nick.
    const ParamValues v{"ann", "Ann Smith", "", "irc.example.net"};
    const std::string bytes = app::FormatParams(v);
    EXPECT_EQ(bytes, "ann\r\nAnn Smith\r\n\r\nirc.example.net\r\n");
    EXPECT_EQ(ParseParams(bytes), v);
}

class ParamFileTest : public ::testing::Test, protected support::CleanProgramState {
protected:
    // The file is named but not created, so a test that writes none gets the behaviour for a
    // missing file.
    void SetUp() override { app::SetPrmPath((home.Root() / "IRC.PRM").string()); }

    void SetAll(const char* user, const char* full, const char* nick, const char* host) {
        irc::UserName = user;
        irc::FullName = full;
        irc::NickName = nick;
        irc::IrcHost = host;
    }
    void ExpectAll(const char* user, const char* full, const char* nick, const char* host) {
        EXPECT_EQ(irc::UserName.str(), user);
        EXPECT_EQ(irc::FullName.str(), full);
        EXPECT_EQ(irc::NickName.str(), nick);
        EXPECT_EQ(irc::IrcHost.str(), host);
    }

    TempHome home;
};

TEST_F(ParamFileTest, FileValuesReplaceThePresetNames) {
    TempHome::Write(home.Root() / "IRC.PRM", "file\r\nFile Name\r\n");
    // The file has two lines only. Nick and host must come out empty and not keep "n" and "h": a
    // file that was read replaces all four values.
    SetAll("login", "Login Name", "n", "h");
    app::LoadParams();
    ExpectAll("file", "File Name", "", "");
}

// The opposite of a short file: with no file at all, nothing is replaced.
TEST_F(ParamFileTest, MissingFileKeepsEveryValue) {
    SetAll("login", "Login Name", "nick", "host");
    app::LoadParams();
    ExpectAll("login", "Login Name", "nick", "host");
}

TEST_F(ParamFileTest, AFolderOfThatNameIsReportedAndKeepsEveryValue) {
    std::filesystem::create_directories(home.Root() / "IRC.PRM");
    SetAll("login", "Login Name", "nick", "host");
    EXPECT_EQ(app::LoadParams(), "Settings not read: Is a directory");
    ExpectAll("login", "Login Name", "nick", "host");
}

TEST_F(ParamFileTest, SaveCreatesTheFolderAndWritesCrLfLines) {
    // Neither "new" nor "deeper" exists, so the save has to create more than one level.
    const auto path = home.Root() / "new" / "deeper" / "IRC.PRM";
    app::SetPrmPath(path.string());
    SetAll("ann", "Ann Smith", "annie", "127.0.0.1:6668");
    app::SaveParams();
    EXPECT_EQ(TempHome::Read(path), "ann\r\nAnn Smith\r\nannie\r\n127.0.0.1:6668\r\n");
    // Without the reset the values set above would pass the last check even if nothing had been
    // loaded.
    irc::ResetSettings();
    app::LoadParams();
    ExpectAll("ann", "Ann Smith", "annie", "127.0.0.1:6668");
}

TEST_F(ParamFileTest, SaveReplacesALongerOldFile) {
    // Writing over the start of the old file without shortening it would leave a tail of x behind
    // the four lines.
    TempHome::Write(home.Root() / "IRC.PRM", std::string(2000, 'x'));
    SetAll("a", "b", "c", "d");
    app::SaveParams();
    EXPECT_EQ(TempHome::Read(home.Root() / "IRC.PRM"), "a\r\nb\r\nc\r\nd\r\n");
}

TEST_F(ParamFileTest, UnwritablePlaceIsReportedAndKeepsTheValues) {
    // A regular file stands where the folder should be. The failed save must change neither that
    // file nor the settings in memory.
    TempHome::Write(home.Root() / "plainfile", "x");
    app::SetPrmPath((home.Root() / "plainfile" / "IRC.PRM").string());
    SetAll("a", "b", "c", "d");
    EXPECT_EQ(app::SaveParams(), "Settings not saved: Not a directory");
    ExpectAll("a", "b", "c", "d");
    EXPECT_EQ(TempHome::Read(home.Root() / "plainfile"), "x");
}

TEST_F(ParamFileTest, APathTooLongToHoldIsNeitherReadNorWritten) {
    // The path is longer than PrmPath can hold. It is dropped whole and not cut, since a cut path
    // would name some other place, and the path from SetUp does not stay in force either.
    const std::string longPath = home.Root().string() + "/" + std::string(300, 'p') + "/IRC.PRM";
    app::SetPrmPath(longPath);
    EXPECT_TRUE(app::PrmPath.empty());
    SetAll("a", "b", "c", "d");
    // With an empty path both calls leave the settings alone.
    app::SaveParams();
    app::LoadParams();
    ExpectAll("a", "b", "c", "d");
}

} // namespace
