/*
 * Checks what session windows do with the broadcasts sent to the desktop: text, topic, search,
 * close and changes to the names lists. The tests open windows through the fixture, send a command
 * with Named, Route or SendToDesktop, and compare the returned answerer with the window or list
 * expected to claim it. Several commands return null although they took effect, so those tests
 * look at the windows themselves. The later tests move the fixture's clock by hand to follow the
 * deadline that hides a names list which popped up by itself.
 */
#include "SessionFixture.h"
#include "platform/TickTimer.h"

#include <string>
#include <vector>

namespace windowstest {
namespace {

using windows::cmCloseSession;
using windows::cmFindSession;
using windows::cmNameAdd;
using windows::cmNameChange;
using windows::cmNameRemove;
using windows::cmSessionText;
using windows::cmSetTopic;
using windows::cmTargetText;
using Names = std::vector<std::string>;
using Lines = std::vector<std::string>;

class BroadcastTest : public SessionFixture {
protected:
    // Reads the list's own visible flag, not what the screen shows.
    bool Visible(const Window& w) const { return w.NamesList->GetState(tv::sfVisible); }
    // Does by hand the work of an idle pass. Moving clock.ticks alone hides nothing; a test must
    // call this afterwards.
    void IdleTick() { windows::WakeDueWindows(); }
};

TEST_F(BroadcastTest, SessionTextGoesWholeToTheUnnamedWindow) {
    Window& channel = OpenChannel();
    // With just a channel open there is no unnamed window to claim the text, so it goes unanswered
    // and, as checked below, does not land in the channel.
    EXPECT_EQ(Named(cmSessionText, "early"), nullptr);
    Window& session = Open("IRC session", "");
    const std::string raw(120, 'r');
    EXPECT_EQ(Named(cmSessionText, raw), &session);
    // 120 characters are wider than the view, yet they stay one line: session text is not wrapped.
    EXPECT_EQ(LinesOf(session), Lines{raw});
    EXPECT_TRUE(LinesOf(channel).empty());
    // A null text is still claimed and adds an empty line.
    EXPECT_EQ(windows::SendToDesktop(cmSessionText, nullptr), &session);
    EXPECT_EQ(LinesOf(session).back(), "");
}

TEST_F(BroadcastTest, TargetTextTakesOneWrappedLineBehindThePrefix) {
    Window& w = OpenChannel();
    const base::String prefix("<bob> ");
    // The view is 78 columns wide, so 72 remain behind the prefix.
    const std::string text = std::string(70, 'a') + " bb ccc";
    EXPECT_EQ(Route(cmTargetText, "#CHAN", text, &prefix), &w);
    // The prefix takes 6 columns. The a's with " bb" would need 73 of the 72 left, so the line
    // breaks after the 70 a's.
    EXPECT_EQ(LinesOf(w), Lines{"<bob> " + std::string(70, 'a')});
    // What did not fit comes back in routeText without the blank at the break, so the sender can
    // go on with the rest.
    EXPECT_EQ(routeText.view(), "bb ccc");
    // Empty text still makes a line, holding the prefix alone. The target matches whatever its
    // case, as "#CHAN" above shows.
    EXPECT_EQ(Route(cmTargetText, "#chan", "", &prefix), &w);
    EXPECT_EQ(LinesOf(w).back(), "<bob> ");
    EXPECT_EQ(Route(cmTargetText, "#chan", "plain"), &w);
    EXPECT_EQ(LinesOf(w).back(), "plain");
    EXPECT_EQ(Route(cmTargetText, "#other", "lost"), nullptr);
}

TEST_F(BroadcastTest, TargetTextDoesNotWrapWhenThePrefixFillsTheView) {
    auto* narrow = new Window(tv::TRect(0, 0, 16, 6), "narrow", "#n");
    Desktop().Insert(narrow);
    // The frame takes one column on either side of the 16, so a prefix of 14 leaves no room for
    // text.
    ASSERT_EQ(narrow->LineView->Size.x, 14);
    const base::String prefix(std::string(14, 'p'));
    const std::string text = "one two three " + std::string(300, 'z');
    EXPECT_EQ(Route(cmTargetText, "#n", text, &prefix), narrow);
    // Nothing is handed back, so a sender that repeats until the text is used up comes to an end
    // here.
    EXPECT_EQ(routeText.view(), "");
    // Prefix and text make 14 + 14 + 300 = 328 characters; the stored line keeps the first 255 and
    // the other 73 are lost.
    EXPECT_EQ(LinesOf(*narrow), Lines{(std::string(14, 'p') + text).substr(0, 255)});
}

TEST_F(BroadcastTest, FindSessionAnswersForAMatchingName) {
    Window& w = Open("Query session from Bob", "Bob");
    EXPECT_EQ(Named(cmFindSession, "BOB"), &w);
    EXPECT_EQ(Named(cmFindSession, "bo b"), nullptr);
    // A null name stands for the unnamed session window. Bob's window does not match it, so there
    // is no answer until a session is open.
    EXPECT_EQ(windows::SendToDesktop(cmFindSession, nullptr), nullptr);
    Window& session = Open("IRC session", "");
    EXPECT_EQ(windows::SendToDesktop(cmFindSession, nullptr), &session);
}

TEST_F(BroadcastTest, SetTopicReplacesTheTitleInTheFrame) {
    Window& w = OpenChannel();
    EXPECT_EQ(Route(cmSetTopic, "#chan", "Talk about windows"), &w);
    EXPECT_EQ(w.Title, "Talk about windows");
    // The window's own top left corner, which lies on the frame row where the title is drawn.
    const tv::TPoint top = w.MakeGlobal({0, 0});
    EXPECT_NE(ScreenRow(top.y).find("Talk about windows"), std::string::npos);
    EXPECT_EQ(Route(cmSetTopic, "#chan", ""), &w);
    EXPECT_EQ(w.Title, "");
    // An empty topic must also wipe the old title from the frame, not just clear the field.
    EXPECT_EQ(ScreenRow(top.y).find("Talk about"), std::string::npos);
}

TEST_F(BroadcastTest, OfTwoWindowsWithOneNameOnlyTheFrontOneTakesText) {
    Window& back = OpenChannel();
    // Inserted later, so it lies in front and is asked first; once it claims a broadcast, the
    // window behind does not see it.
    Window& front = OpenChannel();
    EXPECT_EQ(Route(cmTargetText, "#chan", "hi"), &front);
    EXPECT_EQ(Named(cmFindSession, "#chan"), &front);
    EXPECT_EQ(Route(cmSetTopic, "#chan", "topic"), &front);
    // A name is claimed by the names list, not by the window that holds it.
    EXPECT_EQ(Route(cmNameAdd, "#chan", "bob"), front.NamesList);
    EXPECT_TRUE(LinesOf(back).empty());
    EXPECT_EQ(back.Title, "#chan");
    EXPECT_TRUE(NamesOf(back).empty());
    EXPECT_EQ(NamesOf(front), Names{"bob"});
}

TEST_F(BroadcastTest, CloseSessionClosesEveryWindowOfTheName) {
    Window& session = Open("IRC session", "");
    Window& a = OpenChannel("#chan");
    Window& other = OpenChannel("#other");
    Window& b = OpenChannel("#CHAN");
    // Null because no window claims the command: a claim by the first match would keep the
    // broadcast from reaching the second.
    EXPECT_EQ(Named(cmCloseSession, "#Chan"), nullptr);
    EXPECT_FALSE(OnDesktop(a));
    EXPECT_FALSE(OnDesktop(b));
    EXPECT_TRUE(OnDesktop(other));
    EXPECT_TRUE(OnDesktop(session));
    // Windows are numbered in the order they open: session 1, a 2, other 3, b 4. Closing must give
    // 2 and 4 back for reuse.
    EXPECT_FALSE(windows::UsedWindowNumbers.Contains(2));
    EXPECT_FALSE(windows::UsedWindowNumbers.Contains(4));
    // The windows left still hear the next broadcast.
    EXPECT_EQ(Route(cmTargetText, "#other", "still here"), &other);
}

TEST_F(BroadcastTest, NameAddKeepsTheListSortedAndEachNameOnce) {
    Window& w = OpenChannel();
    for (const char* nick : {"bob", "Alice", "carol", "bob"})
        EXPECT_EQ(Route(cmNameAdd, "#chan", nick), w.NamesList) << nick;
    // The second "bob" is still claimed by the list but adds no entry.
    EXPECT_EQ(NamesOf(w), (Names{"Alice", "bob", "carol"}));
    EXPECT_EQ(w.NamesList->Range, 3);
    EXPECT_EQ(Route(cmNameAdd, "#other", "x"), nullptr);
}

TEST_F(BroadcastTest, NameAddNeedsANamesList) {
    // A window opened this way has no names list, so nothing can claim the name even though the
    // target matches.
    Open("q", "bob");
    EXPECT_EQ(Route(cmNameAdd, "bob", "someone"), nullptr);
}

TEST_F(BroadcastTest, NameRemoveWithoutATargetReachesEveryChannel) {
    Window& a = OpenChannel("#a");
    Window& b = OpenChannel("#b");
    Window& c = OpenChannel("#c");
    for (Window* w : {&a, &b, &c})
        Route(cmNameAdd, w->Name, w == &c ? "carol" : "bob");
    // Nicks differ by case, unlike window names: #a now holds both "bob" and "Bob", and removing
    // "bob" leaves the other.
    Route(cmNameAdd, "#a", "Bob");
    b.NamesList->Hide();
    c.NamesList->Hide();
    // An empty target means all channels. The null answer lets the broadcast travel on and does
    // not mean that nothing was removed.
    EXPECT_EQ(Route(cmNameRemove, "", "bob"), nullptr);
    EXPECT_EQ(NamesOf(a), Names{"Bob"});
    EXPECT_TRUE(NamesOf(b).empty());
    EXPECT_EQ(b.NamesList->Range, 0);
    EXPECT_EQ(NamesOf(c), Names{"carol"});
    // Only the list that changed pops up.
    EXPECT_TRUE(Visible(b));
    EXPECT_NE(b.NamesDeadline, 0);
    EXPECT_FALSE(Visible(c));
    // Zero means no deadline is pending; c did not hold "bob", so it stays hidden and untimed.
    EXPECT_EQ(c.NamesDeadline, 0);
}

TEST_F(BroadcastTest, NameRemoveWithATargetReachesThatChannelOnly) {
    Window& a = OpenChannel("#a");
    Window& b = OpenChannel("#b");
    Route(cmNameAdd, "#a", "bob");
    Route(cmNameAdd, "#b", "bob");
    // Even with a target the removal returns null, so success shows in the list alone.
    EXPECT_EQ(Route(cmNameRemove, "#A", "bob"), nullptr);
    EXPECT_TRUE(NamesOf(a).empty());
    EXPECT_EQ(NamesOf(b), Names{"bob"});
}

TEST_F(BroadcastTest, NameChangeRenamesInEveryListThatHasTheOldNick) {
    Window& a = OpenChannel("#a");
    Window& b = OpenChannel("#b");
    Window& c = OpenChannel("#c");
    Route(cmNameAdd, "#a", "bob");
    Route(cmNameAdd, "#a", "dave");
    Route(cmNameAdd, "#b", "bob");
    Route(cmNameAdd, "#b", "robert");
    Route(cmNameAdd, "#c", "carol");
    c.NamesList->Hide();
    // Here the target slot carries the old nick and the text the new one; there is no channel to
    // name, since the change goes to all lists.
    EXPECT_EQ(Route(cmNameChange, "bob", "robert"), nullptr);
    // The entry is moved, not overwritten in place: "robert" sorts after "dave", where "bob" stood
    // before it.
    EXPECT_EQ(NamesOf(a), (Names{"dave", "robert"}));
    // The new nick was listed already: one entry, one item fewer.
    EXPECT_EQ(NamesOf(b), Names{"robert"});
    EXPECT_EQ(b.NamesList->Range, 1);
    EXPECT_EQ(NamesOf(c), Names{"carol"});
    EXPECT_FALSE(Visible(c));
}

TEST_F(BroadcastTest, AHiddenListPopsUpForFiveSeconds) {
    Window& w = OpenChannel();
    // This command toggles the list, which is shown at first, so here it hides it.
    Command(windows::cmNames);
    ASSERT_FALSE(Visible(w));
    clock.ticks = 1000;
    Route(cmNameAdd, "#chan", "bob");
    EXPECT_TRUE(Visible(w));
    // The deadline is 91 ticks ahead, 1000 + 91. At about 55 ms a tick that is close to five
    // seconds.
    EXPECT_EQ(w.NamesDeadline, 1091);
    // A change while it is shown leaves the deadline alone.
    clock.ticks = 1050;
    Route(cmNameAdd, "#chan", "carol");
    EXPECT_EQ(w.NamesDeadline, 1091);
    clock.ticks = 1090;
    IdleTick();
    // One tick early nothing happens; a list is due once the clock has reached its deadline, as
    // the next tick shows.
    EXPECT_TRUE(Visible(w));
    clock.ticks = 1091;
    IdleTick();
    EXPECT_FALSE(Visible(w));
    // Hiding clears the deadline, otherwise a list shown later by the user would be hidden again
    // at once.
    EXPECT_EQ(w.NamesDeadline, 0);
    // Without a deadline the idle tick leaves a list the user shows alone.
    Command(windows::cmNames);
    clock.ticks = 5000;
    IdleTick();
    EXPECT_TRUE(Visible(w));
}

TEST_F(BroadcastTest, TheDeadlineHidesTheListEvenIfTheUserShowedItMeanwhile) {
    Window& w = OpenChannel();
    Command(windows::cmNames);
    Route(cmNameAdd, "#chan", "bob");
    // Hides the popped-up list and the next command shows it again. Neither step clears the
    // deadline set by the added name.
    Command(windows::cmNames);
    Command(windows::cmNames);
    ASSERT_TRUE(Visible(w));
    clock.ticks += 91;
    IdleTick();
    EXPECT_FALSE(Visible(w));
}

TEST_F(BroadcastTest, TheEarliestPendingDeadlineIsKnownToTheEventLoop) {
    EXPECT_EQ(windows::NextNamesDeadline(), 0);
    // -1 means that there is nothing to wait for, as opposed to 0, which means a deadline is due
    // now.
    EXPECT_EQ(windows::NamesDeadlineTimeoutMs(), -1);
    Window& a = OpenChannel("#a");
    Window& b = OpenChannel("#b");
    a.NamesList->Hide();
    b.NamesList->Hide();
    clock.ticks = 2000;
    Route(cmNameAdd, "#b", "bob");
    clock.ticks = 2010;
    Route(cmNameAdd, "#a", "bob");
    // The earliest is b's, 2000 + 91, although b was opened second; a's is 2010 + 91 = 2101.
    EXPECT_EQ(windows::NextNamesDeadline(), 2091);
    // 81 ticks are 4449 ms, rounded up so the deadline has passed on waking.
    EXPECT_EQ(windows::NamesDeadlineTimeoutMs(), 4449);
    clock.ticks = 2091;
    EXPECT_EQ(windows::NamesDeadlineTimeoutMs(), 0);
    IdleTick();
    // Waking b must leave a's later deadline in place, so it becomes the next one.
    EXPECT_EQ(windows::NextNamesDeadline(), 2101);
    EXPECT_FALSE(Visible(b));
    EXPECT_TRUE(Visible(a));
}

TEST_F(BroadcastTest, AWindowClosedBeforeItsDeadlineIsNotWoken) {
    Window& a = OpenChannel("#a");
    Window& b = OpenChannel("#b");
    a.NamesList->Hide();
    b.NamesList->Hide();
    Route(cmNameAdd, "#a", "bob");
    clock.ticks += 10;
    Route(cmNameAdd, "#b", "bob");
    // Has the earlier deadline of the two. It must leave the pending deadlines with its window, or
    // the idle tick would reach a destroyed one; a must not be used from here on.
    tv::TView::Destroy(&a);
    EXPECT_EQ(windows::NextNamesDeadline(), b.NamesDeadline);
    clock.ticks += 200;
    IdleTick();
    EXPECT_FALSE(Visible(b));
    EXPECT_EQ(windows::NamesDeadlineTimeoutMs(), -1);
}

} // namespace
} // namespace windowstest
