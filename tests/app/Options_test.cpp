#include "app/Arguments.h"
#include "app/Options.h"
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// After "--" every word is a nick or a host, even one that begins with "-"; before it the old
// rule holds and dash words are skipped.
TEST(NthArgumentTest, DoubleDashEndsTheSkippingOfDashWords) {
    const struct {
        std::vector<std::string> args;
        std::string first, second;
    } cases[] = {
        {{"--", "-annie", "host"}, "-annie", "host"},
        {{"-x", "annie", "--", "--", "host"}, "annie", "--"},
        {{"annie", "--"}, "annie", ""},
        {{"--"}, "", ""},
        {{"-V", "annie", "--", "-h"}, "annie", "-h"},
    };
    for (const auto& c : cases) {
        platform::SetArguments(c.args);
        EXPECT_EQ(app::NthArgument(1).str(), c.first) << c.args.size();
        EXPECT_EQ(app::NthArgument(2).str(), c.second) << c.args.size();
    }
    platform::SetArguments(std::vector<std::string>{});
}

TEST(ReadOptionsTest, WordsAfterDoubleDashAndSingleDashWordsAreNoOptions) {
    const std::vector<std::string> running[] = {
        {}, {"annie", "host"}, {"-x", "-help", "-"}, {"--", "--help"}, {"--", "--bogus", "-V"},
    };
    for (const auto& args : running)
        EXPECT_EQ(app::ReadOptions(args).action, app::OptionAction::Run) << args.size();
}

} // namespace
