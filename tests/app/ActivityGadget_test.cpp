// The activity list on the status line, fed by real session windows through the protocol
// code's port.
#include "AppFixture.h"

#include "app/ActivityGadget.h"
#include "irc/DesktopPort.h"
#include "irc/Settings.h"
#include "windows/SessionWindow.h"

namespace {

using app::TActivityGadget;
using windows::TActivity;

TEST(ActivityTextTest, ListsTheNumbersWithActivity) {
    windows::TActivityList list{};
    EXPECT_EQ(TActivityGadget::TextOf(list), "");
    list[2] = TActivity::Text;
    list[4] = TActivity::Mention;
    list[9] = TActivity::Private;
    EXPECT_EQ(TActivityGadget::TextOf(list), "Act: 2 4 9");
}

class ActivityGadgetTest : public AppTest {
protected:
    ActivityGadgetTest() { irc::NickName = "me"; }
    void Show(std::string_view name, std::string_view prefix, std::string_view text) {
        base::String p(prefix);
        base::String t(text);
        irc::desktopPort().OfferText(name, p, t);
    }
    // The status line left of the heap figure, which starts at column 70.
    std::string Left() { return Row(24).substr(0, 70); }
};

TEST_F(ActivityGadgetTest, ShowsTheWindowsThatGotLinesLeftOfTheHeapFigure) {
    windows::TSessionWindow* session = windows::OpenSessionWindow("IRC session", "");
    windows::TSessionWindow* channel = windows::OpenSessionWindow("#chan", "#chan");
    irc::desktopPort().OpenSession("Query session from bob", "bob", irc::TOpenedBy::Traffic);
    app->Idle();
    const std::string plain = Left();
    EXPECT_EQ(plain.find("Act:"), std::string::npos);

    Show("", "-- ", "PING PONG --");
    Show("bob", "(bob) ", "psst");
    app->Idle();
    EXPECT_EQ(Left().substr(61), "Act: 1 3 ");
    Show("#chan", "(carol) ", "me?"); // #chan has the focus
    app->Idle();
    EXPECT_EQ(Left().substr(61), "Act: 1 3 ");

    session->Select();
    Show("#chan", "(carol) ", "me, are you there?");
    app->Idle();
    EXPECT_EQ(Left().substr(61), "Act: 2 3 ");
    // The label in the status line's colours, a private message in its key colour, a mention
    // in its selected colour.
    EXPECT_EQ(Attr(61, 24), app->Activity->MapColor(1));
    EXPECT_EQ(Attr(66, 24), app->Activity->MapColor(3));
    EXPECT_EQ(Attr(68, 24), app->Activity->MapColor(2));
    EXPECT_NE(app->Activity->MapColor(1), app->Activity->MapColor(2));
    EXPECT_NE(app->Activity->MapColor(2), app->Activity->MapColor(3));
    EXPECT_NE(app->Activity->MapColor(1), app->Activity->MapColor(3));

    channel->Select();
    Show("", "-- ", "another notice");
    app->Idle();
    EXPECT_EQ(Left().substr(61), "Act: 1 3 ");
    EXPECT_EQ(Attr(66, 24), app->Activity->MapColor(1));
    // Once every window has been seen the list is gone and the status line shows again.
    Desk().SubViews()[2]->Select(); // bob's, behind the other two
    session->Select();
    app->Idle();
    EXPECT_EQ(Left(), plain);
}

TEST_F(ActivityGadgetTest, KeepsItsRightEdgeWhenTheTerminalChangesSize) {
    windows::OpenSessionWindow("IRC session", "");
    windows::OpenSessionWindow("#chan", "#chan");
    Show("", "-- ", "notice");
    app->Idle();
    EXPECT_EQ(app->Activity->GetBounds(), tv::TRect(63, 24, 69, 25));
    backend->SetSize({100, 30});
    app->ApplyScreenSize();
    EXPECT_EQ(app->Activity->GetBounds(), tv::TRect(83, 29, 89, 30));
    EXPECT_NE(Row(29).find("Act: 1"), std::string::npos);
}

// Alt-A goes to the window with the most pressing lines: a mention before a private message
// before any line, the lowest number first among equals.
TEST_F(ActivityGadgetTest, AltAGoesToTheMostPressingWindow) {
    windows::TSessionWindow* session = windows::OpenSessionWindow("IRC session", "");
    windows::TSessionWindow* a = windows::OpenSessionWindow("#a", "#a");
    windows::TSessionWindow* b = windows::OpenSessionWindow("#b", "#b");
    irc::desktopPort().OpenSession("Query session from bob", "bob", irc::TOpenedBy::Traffic);
    windows::TSessionWindow* front = windows::OpenSessionWindow("#front", "#front");
    Show("", "-- ", "notice");
    Show("#a", "(carol) ", "hello");
    Show("bob", "(bob) ", "psst");
    Show("#b", "(carol) ", "me?");
    const auto altA = [&] {
        tv::TEvent key = tv::TEvent::Key(tv::kbAltA);
        app->HandleEvent(key);
        return Desk().Current;
    };
    EXPECT_EQ(altA(), b);
    EXPECT_EQ(dynamic_cast<windows::TSessionWindow*>(altA())->Name.str(), "bob");
    EXPECT_EQ(altA(), session);
    EXPECT_EQ(altA(), a);
    EXPECT_EQ(altA(), a) << "nothing left: the focus stays";
    EXPECT_EQ(front->Activity, TActivity::None);
}

} // namespace
