/*
 * Fills a channel window with 301 names and checks that its names list counts, scrolls and hides
 * them properly. Names go in as routed commands; keys, wheel events and scroll bar values then
 * move the list, and the tests read back either the drawn rows or TopItem and Focused. Because the
 * names sort by number, an item's index gives its text, so a drawn row can be checked against
 * TopItem.
 */
#include "SessionFixture.h"
#include "tv/ScrollBar.h"

#include <string>

namespace windowstest {
namespace {

// "n000" to "n300": names that sort in the order of their numbers.
std::string Nick(int i) {
    // Adding 1000 gives four digits and substr(1) drops the first, which keeps the leading zeros:
    // 7 becomes "1007", then "n007". This holds for 0 to 999; 1000 would give "n000" again.
    return "n" + std::to_string(1000 + i).substr(1);
}

// A channel of 301 members, more than the names list can show at once.
class NamesListTest : public SessionFixture {
protected:
    Window& BigChannel() {
        Window& w = OpenChannel();
        for (int i = 0; i < 301; ++i)
            Route(windows::cmNameAdd, "#chan", Nick(i));
        app->Redraw();
        return w;
    }
    std::string ListRow(const Window& w, int y) { return ViewRow(*w.NamesList, y); }
    tv::TEvent Wheel(const Window& w, std::uint8_t direction) {
        tv::TEvent e;
        e.what = tv::evMouseWheel;
        // The point is inside the list's own area and made global, so the event lands on the list
        // wherever the window stands.
        e.mouse.where = w.NamesList->MakeGlobal({2, 2});
        e.mouse.wheel = direction;
        return Deliver(e);
    }
};

TEST_F(NamesListTest, TheTopRowGivesTheNumberOfNames) {
    Window& w = BigChannel();
    EXPECT_EQ(ViewRow(*w.NamesList->CountRow, 0), "301 names ");
    Route(windows::cmNameRemove, "#chan", "n000");
    app->Redraw();
    EXPECT_EQ(ViewRow(*w.NamesList->CountRow, 0), "300 names ");
}

TEST_F(NamesListTest, KeysScrollTheListOnceItHasTheFocus) {
    Window& w = BigChannel();
    ASSERT_EQ(ListRow(w, 0).substr(0, 5), " n000");
    // The bound of four ends the loop even if Tab never reaches the list; the assertion after it
    // then reports that.
    for (int i = 0; i < 4 && w.Current != w.NamesList; ++i)
        Key(tv::kbTab);
    ASSERT_EQ(w.Current, w.NamesList) << "Tab reaches the names list";
    Key(tv::kbPgDn);
    Key(tv::kbPgDn);
    EXPECT_GT(w.NamesList->TopItem, 0);
    // Five characters are the leading blank and the four of the name, so a TopItem of 40 must show
    // " n040".
    EXPECT_EQ(ListRow(w, 0).substr(0, 5), " " + Nick(w.NamesList->TopItem));
    const int lineTop = w.LineView->Delta.y;
    Key(tv::kbUp);
    EXPECT_EQ(w.LineView->Delta.y, lineTop) << "Up moves in the names, not the text";
    Key(tv::kbCtrlPgDn);
    // Items count from 0, so the last of 301 is 300.
    EXPECT_EQ(w.NamesList->Focused, 300);
    EXPECT_EQ(ListRow(w, w.NamesList->Size.y - 1).substr(0, 5), " n300");
}

TEST_F(NamesListTest, TheMouseWheelScrollsTheListWithoutTheFocus) {
    Window& w = BigChannel();
    ASSERT_EQ(w.Current, w.InputLine);
    for (int i = 0; i < 10; ++i)
        Wheel(w, tv::mwDown);
    EXPECT_GT(w.NamesList->TopItem, 0);
    EXPECT_EQ(w.Current, w.InputLine);
    // Twice as many steps up as down, so the list meets its top and must stop at 0.
    for (int i = 0; i < 20; ++i)
        Wheel(w, tv::mwUp);
    EXPECT_EQ(w.NamesList->TopItem, 0);
}

TEST_F(NamesListTest, TheScrollBarMovesTheList) {
    Window& w = BigChannel();
    tv::TScrollBar* bar = w.NamesList->VScrollBar;
    ASSERT_NE(bar, nullptr);
    // The bar's range ends at the last index, not at the number of names.
    EXPECT_EQ(bar->Max, 300);
    bar->SetValue(150);
    // The two checks together say that item 150 is in view, on whichever row.
    EXPECT_LE(w.NamesList->TopItem, 150);
    EXPECT_GT(w.NamesList->TopItem + w.NamesList->Size.y, 150);
}

TEST_F(NamesListTest, HidingTheListHidesItsCountRowAndBar) {
    Window& w = BigChannel();
    Command(windows::cmNames);
    EXPECT_FALSE(w.NamesList->CountRow->GetState(tv::sfVisible));
    EXPECT_FALSE(w.NamesList->VScrollBar->GetState(tv::sfVisible));
    // The same command toggles: the first hid the list, this one brings it back.
    Command(windows::cmNames);
    EXPECT_TRUE(w.NamesList->CountRow->GetState(tv::sfVisible));
    EXPECT_TRUE(w.NamesList->VScrollBar->GetState(tv::sfVisible));
}

} // namespace
} // namespace windowstest
