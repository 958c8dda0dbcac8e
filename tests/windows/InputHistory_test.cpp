/*
 * Checks the history of sent input lines by walking it. Add appends a line, Older steps back and
 * takes the text now in the input, and Newer steps forward until that text returns. Both give an
 * empty optional when there is nowhere to go.
 */
#include "windows/InputHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace windowstest {
namespace {

// A walk written as steps: '<' for older, '>' for newer; each step's expected text, or "-" when
// the step must give nothing.
struct WalkCase {
    const char* what;
    std::vector<std::string> typed;
    std::string current;
    std::string steps;
    // Must hold one entry for each character of steps, since the loop indexes it by step.
    std::vector<std::string> expected;
};

const WalkCase walkCases[] = {
    {"older goes back one line at a time", {"a", "b", "c"}, "", "<<<", {"c", "b", "a"}},
    {"nothing is older than the oldest", {"a"}, "", "<<", {"a", "-"}},
    {"nothing is newer than the text being typed", {"a"}, "draft", ">", {"-"}},
    {"the text being typed comes back", {"a", "b"}, "draft", "<<>>", {"b", "a", "b", "draft"}},
    {"an empty history gives nothing", {}, "x", "<>", {"-", "-"}},
    {"empty lines are not kept", {"a", "", "b"}, "", "<<<", {"b", "a", "-"}},
};

TEST(InputHistoryTest, WalksAsTheTableSays) {
    for (const WalkCase& c : walkCases) {
        windows::TInputHistory history;
        for (const std::string& line : c.typed)
            history.Add(line);
        std::string shown = c.current;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // In "<<>>" the second step passes "b", yet "draft" comes back at the end: the text
            // kept is the one from the walk's first step.
            const auto line = c.steps[i] == '<' ? history.Older(shown) : history.Newer();
            EXPECT_EQ(line.value_or("-"), c.expected[i]) << c.what << ", step " << i;
            // A step that gives nothing leaves the input as it was.
            if (line)
                shown = *line;
        }
    }
}

TEST(InputHistoryTest, KeepsTheLastHundredLines) {
    windows::TInputHistory history;
    for (int i = 0; i < 130; ++i)
        history.Add("line " + std::to_string(i));
    EXPECT_EQ(history.Size(), 100U);
    std::string oldest;
    while (auto line = history.Older(""))
        oldest = *line;
    EXPECT_EQ(oldest, "line 30");
}

TEST(InputHistoryTest, SendingALineEndsTheWalk) {
    windows::TInputHistory history;
    history.Add("a");
    history.Add("b");
    ASSERT_EQ(history.Older("typed"), "b");
    history.Add("b again");
    // Adding put the walk back at the newest end, so the kept "typed" is gone too.
    EXPECT_EQ(history.Newer(), std::nullopt);
    EXPECT_EQ(history.Older(""), "b again");
}

} // namespace
} // namespace windowstest
