#include "support/HeadlessApp.h"
#include "support/Input.h"
#include "tv/Dialog.h"
#include "tv/ListBox.h"
#include "tv/ScrollBar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tells when it is destroyed, so a test sees the list box release a list.
class WatchedNames : public tv::TStringCollection {
public:
    explicit WatchedNames(bool& gone) : TStringCollection(20, 20), gone_(gone) {}
    ~WatchedNames() override { gone_ = true; }

private:
    bool& gone_;
};

tv::TStringCollection* Names(int count) {
    auto* names = new tv::TStringCollection(20, 20);
    for (int i = 0; i < count; ++i)
        names->InsertCopy("nick" + std::string(1, static_cast<char>('a' + i)));
    return names;
}

// A list box 10 x 4 at dialog columns 2-11, rows 1-4 (screen columns 2-11, rows 2-5), with a
// vertical scroll bar beside it; the dialog lies at the desktop's top left.
struct Shown {
    explicit Shown(int numCols = 1, bool withBar = true, bool selectable = true) {
        auto* dialog = new tv::TDialog(tv::TRect(0, 0, 30, 8), "");
        if (withBar) {
            bar = new tv::TScrollBar(tv::TRect(12, 1, 13, 5));
            dialog->Insert(bar);
        }
        box = new tv::TListBox(tv::TRect(2, 1, 12, 5), numCols, bar);
        if (!selectable)
            box->Options &= static_cast<std::uint16_t>(~tv::ofSelectable);
        dialog->Insert(box);
        s.Desk().Insert(dialog);
    }
    std::string Row(int i) const { return s.Cells(2, 2 + i, 10); }
    void Key(tv::TKeyCode key) {
        tv::TEvent e = tv::TEvent::Key(key);
        box->HandleEvent(e);
    }

    support::HeadlessApp<> s;
    tv::TScrollBar* bar = nullptr;
    tv::TListBox* box = nullptr;
};

TEST(ListBox, NewListSetsTheRangeAndDrawsTheNames) {
    Shown v;
    EXPECT_EQ(v.Row(0), " <empty>  ");
    v.box->NewList(Names(3));
    EXPECT_EQ(v.box->Range, 3);
    EXPECT_EQ(v.Row(0), " nicka    ");
    EXPECT_EQ(v.Row(2), " nickc    ");
    EXPECT_EQ(v.Row(3), std::string(10, ' '));
    // The names list's way: insert into the collection, then SetRange.
    v.box->List()->InsertCopy("Alice");
    v.box->SetRange(v.box->List()->Count());
    EXPECT_EQ(v.Row(0), " Alice    ");
    EXPECT_EQ(v.Row(3), " nickc    ");
}

TEST(ListBox, NewListReleasesTheOldList) {
    bool firstGone = false;
    bool secondGone = false;
    {
        Shown v;
        auto* first = new WatchedNames(firstGone);
        first->InsertCopy("x");
        v.box->NewList(first);
        v.box->NewList(new WatchedNames(secondGone));
        EXPECT_TRUE(firstGone);
        EXPECT_FALSE(secondGone);
        EXPECT_EQ(v.box->Range, 0);
    }
    EXPECT_TRUE(secondGone); // the list box released it with itself
}

TEST(ListBox, KeysMoveTheFocusAndScroll) {
    Shown v;
    v.box->NewList(Names(10));
    struct Step {
        tv::TKeyCode key;
        int focused;
        int top;
    };
    for (const Step& step :
         {Step{tv::kbDown, 1, 0}, Step{tv::kbEnd, 3, 0}, Step{tv::kbDown, 4, 1},
          Step{tv::kbPgDn, 8, 5}, Step{tv::kbCtrlPgDn, 9, 6}, Step{tv::kbDown, 9, 6},
          Step{tv::kbHome, 6, 6}, Step{tv::kbUp, 5, 5}, Step{tv::kbPgUp, 1, 1},
          Step{tv::kbCtrlPgUp, 0, 0}, Step{tv::kbUp, 0, 0}}) {
        v.Key(step.key);
        EXPECT_EQ(v.box->Focused, step.focused) << std::hex << step.key;
        EXPECT_EQ(v.box->TopItem, step.top) << std::hex << step.key;
    }
    EXPECT_EQ(v.bar->Value, 0);
    v.box->FocusItemNum(7);
    EXPECT_EQ(v.bar->Value, 7); // the bar follows the focus
    EXPECT_EQ(v.Row(3), " nickh    ");
    v.bar->SetValue(2); // and the focus follows the bar
    EXPECT_EQ(v.box->Focused, 2);
    EXPECT_EQ(v.Row(0), " nickc    ");
}

TEST(ListBox, FocusedItemHighlightedOnlyWhileTheListIsFocused) {
    Shown v;
    v.box->NewList(Names(3));
    v.box->FocusItem(1);
    ASSERT_TRUE(v.box->GetState(tv::sfFocused));
    EXPECT_NE(v.s.Attr(3, 3), v.s.Attr(3, 2)); // row 1 focused, row 0 normal
    EXPECT_EQ(v.s.Attr(3, 4), v.s.Attr(3, 2));

    // Like the names list: not selectable, so never focused and nothing stands out.
    Shown names(1, false, false);
    names.box->NewList(Names(3));
    EXPECT_FALSE(names.box->GetState(tv::sfFocused));
    EXPECT_EQ(names.s.Attr(3, 2), names.s.Attr(3, 3));
}

TEST(ListBox, ShrinkingTheRangeKeepsFocusInsideAndRowsFilled) {
    Shown v;
    v.box->NewList(Names(10));
    v.box->FocusItemNum(9);
    ASSERT_EQ(v.box->TopItem, 6);
    for (const char* gone : {"nickj", "nicki", "nickh", "nickg", "nickf"})
        v.box->List()->FreeText(gone);
    v.box->SetRange(v.box->List()->Count());
    EXPECT_EQ(v.box->Focused, 4);
    EXPECT_EQ(v.box->TopItem, 1);
    EXPECT_EQ(v.Row(0), " nickb    ");
    EXPECT_EQ(v.Row(3), " nicke    ");
    EXPECT_EQ(v.bar->Max, 4);
    v.box->NewList(nullptr);
    EXPECT_EQ(v.box->Range, 0);
    EXPECT_EQ(v.box->Focused, 0);
    EXPECT_EQ(v.Row(0), " <empty>  ");
}

TEST(ListBox, ClickFocusesTheItemUnderTheMouse) {
    Shown v;
    v.box->NewList(Names(3));
    v.s.backend->MaxEmptyPolls = 5;
    const auto click = support::Click({4, 4}); // row 2 of the list
    v.s.backend->PushEvent(click[1]);          // the release ends the drag loop
    tv::TEvent down = click[0];
    v.box->HandleEvent(down);
    EXPECT_EQ(down.what, tv::evNothing);
    EXPECT_EQ(v.box->Focused, 2);
}

TEST(ListViewer, ColumnsRunDownThenAcross) {
    Shown v(2, false);
    auto* letters = new tv::TStringCollection(8, 8);
    for (const char* l : {"a", "b", "c", "d", "e", "f"})
        letters->InsertCopy(l);
    v.box->NewList(letters);
    // Two columns in 10 cells: 6 cells each (the second cut at the edge), a divider between.
    EXPECT_EQ(v.Row(0), " a   \u2502 e  ");
    EXPECT_EQ(v.Row(1), " b   \u2502 f  ");
    EXPECT_EQ(v.Row(3), " d   \u2502    ");
    v.Key(tv::kbRight);
    EXPECT_EQ(v.box->Focused, 4);
    v.Key(tv::kbLeft);
    EXPECT_EQ(v.box->Focused, 0);
}

} // namespace
