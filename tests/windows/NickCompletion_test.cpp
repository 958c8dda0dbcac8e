/*
 * Checks the completion of nicks and commands without any window, and the list of recent speakers.
 * Complete changes the text and the cursor in place and returns whether it took the Tab, so a test
 * calls it again on the same variables to stand for a further Tab. The completion object remembers
 * its cycle between calls, and goes on with it only while the text is as it left it. Most rules
 * stand in a table of cases; those that need an edit or a tight limit have their own tests.
 */
#include "windows/NickCompletion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace windowstest {
namespace {

using windows::TNickCompletion;

// Two spellings that begin with "bo", two nicks with status marks and one repeated entry: the
// table's expected cycles depend on this order.
const std::vector<std::string_view> channelNicks = {"bob", "Bobby", "@carol", "+Dave", "bob"};

struct CompletionCase {
    const char* what;
    std::string text;
    int cursor;
    // Calls made one after the other, each on the text and cursor the last one left.
    int tabs;
    std::string expected;
    int expectedCursor;
    // What the last call returned; false means that Tab keeps its usual role.
    bool taken;
};

// The cursor ends behind what was put in. "bo" gives "bob: " with the cursor at 5, and a second
// Tab replaces all of that by "Bobby: " with the cursor at 7. For "bo and" the added blank comes
// before the one already there, hence the two blanks in "bob:  and".
const CompletionCase completionCases[] = {
    {"at the start of the line a colon follows", "bo", 2, 1, "bob: ", 5, true},
    {"the case of the typed word does not matter", "BO", 2, 1, "bob: ", 5, true},
    {"after other words a blank follows", "hi bo", 5, 1, "hi bob ", 7, true},
    {"a second Tab takes the next match", "bo", 2, 2, "Bobby: ", 7, true},
    {"the cycle comes round to the first again", "bo", 2, 3, "bob: ", 5, true},
    {"a duplicate entry is offered once", "hi bo", 5, 3, "hi bob ", 7, true},
    {"status marks are not part of the nick", "ca", 2, 1, "carol: ", 7, true},
    {"a voiced nick completes without its mark", "x d", 3, 1, "x Dave ", 7, true},
    {"the text after the cursor stays", "bo and", 2, 1, "bob:  and", 5, true},
    {"a word without a match stays and Tab is taken", "zed", 3, 1, "zed", 3, true},
    {"no word before the cursor leaves Tab its role", "hi ", 3, 1, "hi ", 3, false},
    {"an empty line leaves Tab its role", "", 0, 1, "", 0, false},
    {"a slash word completes to a command", "/jo", 3, 1, "/join ", 6, true},
    {"commands cycle in their list's order", "/m", 2, 2, "/msg ", 5, true},
    {"a command's case does not matter", "/WHO", 4, 1, "/whois ", 7, true},
    {"an unknown command stays", "/frob", 5, 1, "/frob", 5, true},
    {"a slash word later in the line is a nick", "x /bo", 5, 1, "x /bo", 5, true},
};

TEST(NickCompletionTest, CompletesAndCyclesAsTheTableSays) {
    for (const CompletionCase& c : completionCases) {
        // A new object for each case, so that no cycle carries over from the case before.
        TNickCompletion completion;
        std::string text = c.text;
        int cursor = c.cursor;
        bool taken = false;
        for (int i = 0; i < c.tabs; ++i)
            taken = completion.Complete(text, cursor, channelNicks, 255);
        EXPECT_EQ(text, c.expected) << c.what;
        EXPECT_EQ(cursor, c.expectedCursor) << c.what;
        EXPECT_EQ(taken, c.taken) << c.what;
    }
}

TEST(NickCompletionTest, AnEditBetweenTabsStartsANewCompletion) {
    TNickCompletion completion;
    std::string text = "bo";
    int cursor = 2;
    ASSERT_TRUE(completion.Complete(text, cursor, channelNicks, 255));
    // The text is now "bob: ca" with the cursor at 7. Going on with the old cycle would offer
    // "Bobby"; a new completion takes the word "ca", which is not at the start and so gets a
    // blank, not a colon.
    text += "ca";
    cursor = static_cast<int>(text.size());
    ASSERT_TRUE(completion.Complete(text, cursor, channelNicks, 255));
    EXPECT_EQ(text, "bob: carol ");
}

TEST(NickCompletionTest, ACompletionThatWouldNotFitLeavesTheText) {
    TNickCompletion completion;
    std::string text = "hi bo";
    int cursor = 5;
    // "hi bob " needs 7 characters and the limit is 6. The Tab still counts as taken.
    EXPECT_TRUE(completion.Complete(text, cursor, channelNicks, 6));
    EXPECT_EQ(text, "hi bo");
    EXPECT_EQ(cursor, 5);
}

TEST(RecentSpeakersTest, KeepsTheMostRecentFirstEachOnceUpToTheLimit) {
    windows::TRecentSpeakers speakers;
    speakers.Spoke("amy");
    speakers.Spoke("bob");
    // Nicks are compared without case, and the latest spelling replaces the earlier one.
    speakers.Spoke("AMY");
    EXPECT_EQ(speakers.Nicks(), (std::vector<std::string>{"AMY", "bob"}));
    for (std::size_t i = 0; i < windows::TRecentSpeakers::Limit + 5; ++i)
        speakers.Spoke("n" + std::to_string(i));
    EXPECT_EQ(speakers.Nicks().size(), windows::TRecentSpeakers::Limit);
    EXPECT_EQ(speakers.Nicks().front(), "n" + std::to_string(windows::TRecentSpeakers::Limit + 4));
    // The loop adds n0 to n(Limit + 4), five more than fit, so amy, bob and n0 to n4 have dropped
    // out.
    EXPECT_EQ(speakers.Nicks().back(), "n5");
    // One already listed moves to the front; the others keep their order.
    speakers.Spoke("N20");
    EXPECT_EQ(speakers.Nicks().size(), windows::TRecentSpeakers::Limit);
    EXPECT_EQ(speakers.Nicks()[0], "N20");
    // This needs a Limit of at least 17: n20 must still be listed and must not be the newest
    // already.
    EXPECT_EQ(speakers.Nicks()[1], "n" + std::to_string(windows::TRecentSpeakers::Limit + 4));
    const std::vector<std::string> nicks = speakers.Nicks();
    // std::count compares exactly, so this shows that the old spelling is gone and not merely
    // moved down.
    EXPECT_EQ(std::count(nicks.begin(), nicks.end(), "n20"), 0);
    EXPECT_EQ(speakers.Nicks().back(), "n5");
}

} // namespace
} // namespace windowstest
