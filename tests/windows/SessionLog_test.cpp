// What the session windows write to the log book: one log line for each text, however many
// display lines it takes on the screen.
#include "SessionFixture.h"
#include "logbook/LogBook.h"
#include "support/TempHome.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace windowstest {
namespace {

using ::testing::ElementsAre;

class SessionLogTest : public SessionFixture {
protected:
    SessionLogTest() { logbook::installLogBook(&book); }
    ~SessionLogTest() override { logbook::installLogBook(nullptr); }

    // The lines of a window's log file, without their time stamps.
    std::vector<std::string> Logged(std::string_view window) {
        book.Flush();
        std::ifstream in(book.PathFor(window));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.size() > 20 ? line.substr(20) : line);
        return lines;
    }
    void Offer(std::string_view name, std::string_view prefix, base::String& text) {
        ASSERT_TRUE(routes.OfferText(name, base::String(prefix), text));
    }

    support::TempHome home;
    logbook::TLogBook book{(home.Root() / "logs").string(), "irc.test"};
};

TEST_F(SessionLogTest, AWrappedMessageIsOneLogLine) {
    Window& w = OpenChannel();
    const std::string text = "one " + std::string(90, 'x') + " two " + std::string(90, 'y');
    base::String t(text);
    Offer("#chan", "(bob) ", t);
    while (!t.empty())
        Offer("#chan", "      ", t);
    ASSERT_GE(w.LineView->LineCount(), 3);
    base::String next("next");
    Offer("#chan", "-- ", next);
    EXPECT_THAT(Logged("#chan"), ElementsAre("(bob) " + text, "-- next"));
}

// The rest of a long line is read while its first part is being shown: each offer goes on
// from what the last one left, with more at its end.
TEST_F(SessionLogTest, AMessageReadInPartsIsOneLogLine) {
    OpenChannel();
    base::String t("first part " + std::string(70, 'a') + " ");
    Offer("#chan", "(bob) ", t);
    ASSERT_FALSE(t.empty());
    t += "second part";
    Offer("#chan", "      ", t);
    while (!t.empty())
        Offer("#chan", "      ", t);
    EXPECT_THAT(Logged("#chan"),
                ElementsAre("(bob) first part " + std::string(70, 'a') + " second part"));
}

TEST_F(SessionLogTest, EachWindowLogsToItsOwnFileCodesStripped) {
    Open("IRC session", "");
    OpenChannel();
    Open("Query session from bob", "Bob");
    base::String a("\x02"
                   "bold\x02 news");
    Offer("#chan", "(carol) ", a);
    base::String b("psst");
    Offer("bob", "(bob) ", b);
    routes.ShowRawLine(":srv 001 me :Welcome");
    EXPECT_THAT(Logged("#chan"), ElementsAre("(carol) bold news"));
    EXPECT_THAT(Logged("bob"), ElementsAre("(bob) psst"));
    EXPECT_THAT(Logged(""), ElementsAre(":srv 001 me :Welcome"));
}

TEST_F(SessionLogTest, WithoutABookNothingIsKeptOrWritten) {
    logbook::installLogBook(nullptr);
    Window& w = OpenChannel();
    base::String t("unlogged");
    Offer("#chan", "(bob) ", t);
    EXPECT_EQ(w.LineView->LineCount(), 1);
    EXPECT_TRUE(Logged("#chan").empty());
}

} // namespace
} // namespace windowstest
