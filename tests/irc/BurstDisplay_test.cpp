// Bursts of server lines through the receive step: the windows draw once per frame, and the
// frame flushed after the burst shows its end.
#include "support/SessionTranscript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Row `y` of what the terminal was last given.
std::string FlushedRow(int y) {
    auto& backend = static_cast<tv::THeadlessBackend&>(tv::TProgram::application->Backend());
    return backend.RowText(y);
}

bool FlushedScreenShows(const std::string& text) {
    for (int y = 0; y < 25; ++y)
        if (FlushedRow(y).find(text) != std::string::npos)
            return true;
    return false;
}

TEST(BurstDisplay, AChannelBurstIsDrawnOnceAtTheFlushAndEndsWithItsLastLine) {
    support::SessionTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    tv::TProgram::application->FlushScreen();
    windows::TSessionWindow* chat = t.Window("#chat");
    ASSERT_NE(chat, nullptr);
    constexpr int count = 1000;
    for (int i = 0; i < count; ++i)
        t.Receive(":bob!b@h PRIVMSG #chat :line " + std::to_string(i));
    // Nothing drawn yet: the line view waits for the frame.
    EXPECT_TRUE(chat->LineView->DrawQueued());
    EXPECT_FALSE(FlushedScreenShows("line 999"));
    tv::TProgram::application->FlushScreen();
    EXPECT_FALSE(chat->LineView->DrawQueued());
    EXPECT_TRUE(FlushedScreenShows("(bob) line 999"));
    // Every line went to the window in order; the store keeps the newest 200.
    const std::vector<std::string> shown = t.Shown("#chat");
    ASSERT_EQ(shown.size(), 200u);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(shown[static_cast<std::size_t>(i)],
                  "(bob) line " + std::to_string(count - 200 + i));
}

TEST(BurstDisplay, TenThousandNamesAreListedSortedOnceAndShownAfterTheFlush) {
    support::SessionTranscript t;
    t.Receive(":me!u@h JOIN #chat");
    std::map<std::string, std::string> entries = {{"me", "me"}};
    std::string reply;
    for (int i = 0; i < 10000; ++i) {
        // A fixed scramble of the numbers, so the names arrive out of order.
        const std::string nick = "n" + std::to_string((i * 7919) % 10000);
        entries[nick] = (i % 9 == 0 ? "@" : "") + nick;
        reply += entries[nick] + " ";
        if (reply.size() > 380) {
            t.Receive(":srv 353 me = #chat :" + reply);
            reply.clear();
        }
    }
    if (!reply.empty())
        t.Receive(":srv 353 me = #chat :" + reply);
    // A name given twice is listed once, as the later reply has it.
    t.Receive(":srv 353 me = #chat :n42 @n43");
    entries["n42"] = "n42";
    entries["n43"] = "@n43";
    t.Receive(":srv 366 me #chat :End of /NAMES list.");
    std::vector<std::string> expected;
    for (const auto& [nick, entry] : entries)
        expected.push_back(entry);
    // Ops first, each group in name order.
    std::stable_partition(expected.begin(), expected.end(),
                          [](const std::string& e) { return e.starts_with('@'); });
    EXPECT_EQ(t.Names("#chat"), expected);
    tv::TProgram::application->FlushScreen();
    // The list down the right side gives their number, then starts with the first names in
    // order.
    EXPECT_NE(FlushedRow(13).find("10001"), std::string::npos) << FlushedRow(13);
    EXPECT_NE(FlushedRow(14).find(expected[0] + " "), std::string::npos) << FlushedRow(14);
    EXPECT_NE(FlushedRow(15).find(expected[1] + " "), std::string::npos) << FlushedRow(15);
}

} // namespace
