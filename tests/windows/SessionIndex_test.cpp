// The index of session windows hands each report to the window the desktop's broadcast would
// have chosen: of the windows of its name, the front-most that takes it.
#include "SessionFixture.h"
#include "irc/SessionState.h"
#include "windows/SessionIndex.h"

#include <gmock/gmock.h>

#include <random>

namespace {

using windowstest::SessionFixture;

// Sets two ways of finding a window side by side: FrontOfName walks the desktop's views, while
// RouteLine sends a real line through routes and sees where it lands. The walk does not use the
// index, so it can serve as the expected answer.
class SessionIndexTest : public SessionFixture {
protected:
    // The rule itself: the first session window of the name, walking the desktop front to back.
    Window* FrontOfName(std::string_view name) {
        for (tv::TView* view : Desktop().SubViews()) {
            // The cast yields null for desktop views that are not session windows, which are
            // passed over.
            auto* w = dynamic_cast<Window*>(view);
            if (w != nullptr && windows::NameMatches(w->Name, name))
                return w;
        }
        return nullptr;
    }
    std::vector<Window*> SessionWindows() {
        std::vector<Window*> all;
        for (tv::TView* view : Desktop().SubViews())
            if (auto* w = dynamic_cast<Window*>(view))
                all.push_back(w);
        return all;
    }
    // Which window took the next routed line, found by the one whose line count grew.
    Window* RouteLine(std::string_view name) {
        // Counts are compared because each routed line has the same text. A window is recognised
        // only if the line changes its count.
        std::vector<std::pair<Window*, int>> before;
        for (Window* w : SessionWindows())
            before.emplace_back(w, w->LineView->LineCount());
        const base::String prefix = "";
        base::String text = "line";
        const bool taken = routes.OfferText(name, prefix, text);
        Window* taker = nullptr;
        for (auto [w, count] : before)
            if (w->LineView->LineCount() != count) {
                EXPECT_EQ(taker, nullptr) << "two windows took one line";
                taker = w;
            }
        // The returned flag must agree with what the windows show, also when no window has the
        // name.
        EXPECT_EQ(taken, taker != nullptr);
        return taker;
    }
};

TEST_F(SessionIndexTest, EachReportGoesWhereTheFrontToBackWalkSendsItAsWindowsComeAndGo) {
    // "#B" and "#b", like "carol" and "Carol", are one name to the index. "#gone" must stay last:
    // the opening step picks from all but the last entry, so no window ever has that name and its
    // lines must find no taker.
    const std::vector<std::string> names = {"#a", "#B", "#b", "carol", "Carol", "", "#gone"};
    // The fixed seed repeats the same steps from run to run with the same standard library, so a
    // reported step can be reached again.
    std::mt19937 random(17);
    // Gives an index from 0 to n - 1. n must not be 0, as n - 1 would wrap round to the largest
    // size.
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (int step = 0; step < 600; ++step) {
        // Collected afresh at each step, since the step before may have destroyed a window.
        const std::vector<Window*> all = SessionWindows();
        const std::size_t action = pick(all.empty() ? 1 : 6);
        // With fewer than three windows one is opened whatever action was drawn, so the other
        // branches have windows to choose from. Action 5 has no branch: the names are then checked
        // again with the desktop unchanged.
        if (action == 0 || all.size() < 3) {
            const std::string& name = names[pick(names.size() - 1)];
            Open(name.empty() ? "IRC session" : name, name);
        } else if (action == 1) {
            all[pick(all.size())]->Select();
        } else if (action == 2) {
            // FrontOfName ignores visibility, so a hidden window is still expected to take the
            // lines of its name.
            Window* w = all[pick(all.size())];
            if (w->GetState(tv::sfVisible))
                w->Hide();
            else
                w->Show();
        } else if (action == 3) {
            // From here one pointer in the list is dangling; the checks below collect the windows
            // anew.
            tv::TView::Destroy(all[pick(all.size())]);
        } else if (action == 4) {
            // Moved behind the others, as the next-window key does.
            all[pick(all.size())]->PutInFrontOf(nullptr);
        }
        for (const std::string& name : names) {
            Window* expected = FrontOfName(name);
            EXPECT_EQ(RouteLine(name), expected) << "step " << step << " name '" << name << "'";
            EXPECT_EQ(routes.SessionExists(name), expected != nullptr) << step;
        }
    }
}

TEST_F(SessionIndexTest, NamesGoToTheFrontChannelOfTheNameAndLeavingsToEveryChannel) {
    Window& back = OpenChannel("#chat");
    Window& other = OpenChannel("#other");
    Window& front = OpenChannel("#chat");
    Open("Query", "bob");
    // The last "#chat" opened is in front of the first. The query window lies above both, but its
    // name differs.
    routes.NameAdded("#CHAT", "bob");
    routes.NameAdded("#other", "bob");
    EXPECT_THAT(NamesOf(front), ::testing::ElementsAre("bob"));
    EXPECT_THAT(NamesOf(back), ::testing::IsEmpty());
    // Selecting brings this window in front of the other "#chat", so the next name goes to it.
    back.Select();
    routes.NameAdded("#chat", "bob");
    EXPECT_THAT(NamesOf(back), ::testing::ElementsAre("bob"));

    // A change of nick names no channel and reaches all three lists.
    routes.NameChanged("bob", "robert");
    for (Window* w : {&back, &other, &front})
        EXPECT_THAT(NamesOf(*w), ::testing::ElementsAre("robert"));
    routes.NameRemoved("#other", "robert");
    EXPECT_THAT(NamesOf(other), ::testing::IsEmpty());
    EXPECT_THAT(NamesOf(front), ::testing::ElementsAre("robert"));
    // An empty name stands for every channel, so both "#chat" windows lose the nick.
    routes.NameRemoved("", "robert");
    EXPECT_THAT(NamesOf(back), ::testing::IsEmpty());
    EXPECT_THAT(NamesOf(front), ::testing::IsEmpty());
}

TEST_F(SessionIndexTest, ClosingANameClosesEachOfItsWindowsAndNoOther) {
    Window& keep = OpenChannel("#keep");
    OpenChannel("#x");
    OpenChannel("#X");
    // "#X" is the same name in another case and closes too, which leaves one window of the three.
    routes.CloseSessions("#x");
    EXPECT_FALSE(routes.SessionExists("#x"));
    EXPECT_TRUE(OnDesktop(keep));
    EXPECT_EQ(SessionWindows().size(), 1U);
}

TEST_F(SessionIndexTest, NamesAreComparedByTheServersCaseMapping) {
    // By default []\~ are the capitals of {}|^; a server announcing ascii keeps them apart.
    Window& window = OpenChannel("#a[b]~");
    EXPECT_EQ(RouteLine("#A{B}^"), &window);
    // The window was opened under the earlier mapping and is not renamed, so the new mapping has
    // to apply to windows already there.
    irc::session().Features.Take("CASEMAPPING=ascii");
    EXPECT_EQ(RouteLine("#A{B}^"), nullptr);
    EXPECT_EQ(RouteLine("#A[B]~"), &window);
    irc::session().Features.Take("CASEMAPPING=strict-rfc1459");
    EXPECT_EQ(RouteLine("#a{b}~"), &window);
    EXPECT_EQ(RouteLine("#a{b}^"), nullptr);
}

} // namespace
