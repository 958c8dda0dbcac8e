/*
 * Checks how a group hands events, focus and data to its views, and what happens when a view
 * leaves while an event is still being delivered. Small view classes write their names or keys
 * into a list the test can read, so the whole order of delivery is compared at once. Broadcasts go
 * out through Message, whose result names the view that took the event, or is null. Tests of plain
 * delivery build a bare TGroup, while those that involve windows or the path of a key from the
 * application use HeadlessApp.
 */
#include "support/HeadlessApp.h"
#include "tv/Window.h"

#include "tv/ScrollBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using support::HeadlessApp;

constexpr std::uint16_t cmProbe = 3000;

// Records every cmProbe it sees; takes it (clears) when told to.
class Recorder : public TView {
public:
    Recorder(std::vector<std::string>& log, std::string name, bool takes)
        : TView(TRect(0, 0, 1, 1)), log_(log), name_(std::move(name)), takes_(takes) {
        // Adds broadcasts to the kinds of event this view accepts and keeps the bits the base
        // class has set.
        EventMask |= evBroadcast;
    }
    void HandleEvent(TEvent& e) override {
        if (e.what == evBroadcast && e.message.command == cmProbe) {
            log_.push_back(name_);
            // Clearing is what counts as taking: delivery ends here and Message returns this view.
            // Otherwise the event goes on to the next view behind.
            if (takes_)
                ClearEvent(e);
        }
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool takes_;
};

TEST(Group, BroadcastGoesFrontToBackAndStopsAtTheTaker) {
    std::vector<std::string> log;
    TGroup group(TRect(0, 0, 10, 10));
    group.Insert(new Recorder(log, "back", false));
    auto* taker = new Recorder(log, "middle", true);
    group.Insert(taker);
    group.Insert(new Recorder(log, "front", false));

    // The view inserted last is in front. So "front" logs and passes the event on, "middle" logs
    // and clears it, and "back" is not reached.
    EXPECT_EQ(Message(&group, evBroadcast, cmProbe, nullptr), taker);
    EXPECT_EQ(log, (std::vector<std::string>{"front", "middle"}));
}

TEST(Group, MessageReturnsNullWhenNobodyTakesIt) {
    std::vector<std::string> log;
    TGroup group(TRect(0, 0, 10, 10));
    group.Insert(new Recorder(log, "a", false));
    group.Insert(new Recorder(log, "b", false));
    EXPECT_EQ(Message(&group, evBroadcast, cmProbe, nullptr), nullptr);
    EXPECT_EQ(log.size(), 2u);
    // A null receiver gives the same null result as a broadcast that nobody took, so a caller
    // cannot tell the two apart.
    EXPECT_EQ(Message(nullptr, evBroadcast, cmProbe, nullptr), nullptr);
}

// A window that closes itself when it hears the probe, without taking it.
class SelfClosing : public TWindow {
public:
    // The base class is built before the members, so it still reads the full name as the title
    // before the move into name_.
    SelfClosing(std::vector<std::string>& log, std::string name)
        : TWindow(TRect(0, 0, 20, 8), name, 0), log_(log), name_(std::move(name)) {}
    void HandleEvent(TEvent& e) override {
        if (e.what == evBroadcast && e.message.command == cmProbe) {
            log_.push_back(name_);
            // The name is logged before this call and the handler returns straight after it, so no
            // member is touched once the window has closed. The event stays uncleared and goes on
            // to the next window.
            Close();
            return;
        }
        TWindow::HandleEvent(e);
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// A view inside a window that closes its window on the probe: the window's own delivery loop
// is still running when its window goes.
class ClosesOwner : public TView {
public:
    ClosesOwner(std::vector<std::string>& log, std::string name)
        : TView(TRect(1, 1, 2, 2)), log_(log), name_(std::move(name)) {
        EventMask |= evBroadcast;
    }
    void HandleEvent(TEvent& e) override {
        if (e.what == evBroadcast && e.message.command == cmProbe) {
            log_.push_back(name_);
            // The cast holds only because the test inserts this view straight into a TWindow.
            // Logging comes first, since this view goes together with its window.
            static_cast<TWindow*>(Owner)->Close();
        }
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST(Group, WindowClosingItselfDuringBroadcastDoesNotStopTheOthers) {
    for (const bool fromInside : {false, true}) {
        HeadlessApp<> h;
        std::vector<std::string> log;
        for (const char* name : {"w1", "w2", "w3"}) {
            if (fromInside) {
                auto* w = new TWindow(TRect(0, 0, 20, 8), name, 0);
                w->Insert(new ClosesOwner(log, name));
                w->Insert(new TView(TRect(2, 2, 3, 3))); // delivered after the closer
                h.Desk().Insert(w);
            } else {
                h.Desk().Insert(new SelfClosing(log, name));
            }
        }
        // The desktop holds more than the test's windows, so the check below compares the
        // difference of three and not a fixed count.
        const std::size_t before = h.Desk().SubViews().size();

        EXPECT_EQ(Message(&h.Desk(), evBroadcast, cmProbe, nullptr), nullptr);
        EXPECT_EQ(log, (std::vector<std::string>{"w3", "w2", "w1"}));
        EXPECT_EQ(h.Desk().SubViews().size(), before - 3);
        // The desktop still works and draws after the windows went.
        h.Desk().Redraw();
        EXPECT_EQ(h.Row(5).substr(0, 3), "░");
    }
}

// Takes another view out of its group when it hears the probe.
class Remover : public TView {
public:
    Remover(std::vector<std::string>& log, TView*& victim)
        : TView(TRect(0, 0, 1, 1)), log_(log), victim_(victim) {
        EventMask |= evBroadcast;
    }
    void HandleEvent(TEvent& e) override {
        if (e.what == evBroadcast && e.message.command == cmProbe) {
            log_.push_back("remover");
            // victim_ refers to the test's own pointer variable, so the view to destroy is looked
            // up when the probe arrives.
            Destroy(victim_);
        }
    }

private:
    std::vector<std::string>& log_;
    TView*& victim_;
};

TEST(Group, AViewTakenOutDuringABroadcastDoesNotHearIt) {
    std::vector<std::string> log;
    TGroup group(TRect(0, 0, 10, 10));
    group.Insert(new Recorder(log, "last", false));
    TView* victim = new Recorder(log, "victim", false);
    group.Insert(victim);
    // Inserted last, the remover is in front and hears the probe first. The victim is the very
    // next view in line, so delivery has to carry on past a view that has just gone and still
    // reach "last".
    group.Insert(new Remover(log, victim));
    EXPECT_EQ(Message(&group, evBroadcast, cmProbe, nullptr), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "last"}));
    EXPECT_EQ(group.SubViews().size(), 2u);
}

// Records which keys reach it.
class KeySink : public TView {
public:
    // A selectable view can become its group's Current and so receive the keys.
    explicit KeySink(const TRect& r) : TView(r) { Options |= ofSelectable; }
    void HandleEvent(TEvent& e) override {
        if (e.what == evKeyDown) {
            keys.push_back(e.keyDown.keyCode);
            ClearEvent(e);
        }
    }
    std::vector<TKeyCode> keys;
};

TEST(Group, PreProcessScrollBarTakesPageKeysBeforeTheFocusedView) {
    HeadlessApp<> h;
    auto* w = new TWindow(TRect(0, 0, 40, 12), "w", 1);
    auto* bar = new TScrollBar(TRect(39, 1, 40, 11));
    bar->Options |= ofPreProcess;
    // Starts at 0 in the range 0 to 100, with a page step of 10 and an arrow step of 1.
    bar->SetParams(0, 0, 100, 10, 1);
    w->Insert(bar);
    auto* input = new KeySink(TRect(1, 10, 30, 11));
    w->Insert(input);
    h.Desk().Insert(w);
    ASSERT_EQ(w->Current, input);

    for (const TKeyCode k : {kbPgDn, kbDown, kbCtrlC, kbLeft, kbPgUp}) {
        TEvent e = TEvent::Key(k);
        h.app->HandleEvent(e);
    }
    // PgDn gives 10, Down 11, Ctrl-C pages down to 21 and PgUp returns to 11. The upright bar has
    // no use for Left, so that key alone goes on to the input.
    EXPECT_EQ(bar->Value, 10 + 1 + 10 - 10);
    EXPECT_EQ(input->keys, std::vector<TKeyCode>{kbLeft});

    // A hidden bar leaves the keys to the focused view.
    bar->Hide();
    TEvent e = TEvent::Key(kbPgDn);
    h.app->HandleEvent(e);
    EXPECT_EQ(input->keys.back(), kbPgDn);
}

TEST(Group, FocusedEventsPassPreFocusedPostInOrder) {
    std::vector<std::string> log;
    struct Phase : TView {
        Phase(std::vector<std::string>& l, std::string n, std::uint16_t opts)
            : TView(TRect(0, 0, 1, 1)), log(l), name(std::move(n)) {
            Options |= opts;
        }
        // The event is left uncleared, so one command can pass through all three phases.
        void HandleEvent(TEvent& e) override {
            if (e.what == evCommand)
                log.push_back(name);
        }
        std::vector<std::string>& log;
        std::string name;
    };
    TGroup g(TRect(0, 0, 5, 5));
    g.Insert(new Phase(log, "post", ofPostProcess));
    g.Insert(new Phase(log, "focused", ofSelectable));
    g.Insert(new Phase(log, "pre", ofPreProcess));
    // In front of the others, but without a phase flag or the focus, so it must not appear in the
    // log.
    g.Insert(new Phase(log, "bystander", 0));
    TEvent e = TEvent::Command(3001);
    g.HandleEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "focused", "post"}));
}

TEST(Group, RemovingTheCurrentViewSelectsTheNextAndDeleteFrees) {
    TGroup g(TRect(0, 0, 10, 10));
    auto* a = new KeySink(TRect(0, 0, 1, 1));
    auto* b = new KeySink(TRect(1, 0, 2, 1));
    g.Insert(a);
    g.Insert(b);
    EXPECT_EQ(g.Current, b);
    g.Remove(b);
    EXPECT_EQ(g.Current, a);
    EXPECT_EQ(b->Owner, nullptr);
    // Remove only detaches the view, so the test owns b again and frees it. Delete also frees, so
    // a must not be used after that call.
    delete b;
    g.Delete(a);
    EXPECT_EQ(g.Current, nullptr);
    EXPECT_TRUE(g.SubViews().empty());
}

TEST(Group, DataPassesThroughInInsertionOrder) {
    struct Field : TView {
        explicit Field(int v) : TView(TRect(0, 0, 1, 1)), value(v) {}
        std::size_t DataSize() override { return sizeof(int); }
        // Each field writes at the start of the pointer it is given, so the group has to advance
        // by DataSize from one field to the next.
        void GetData(void* rec) override { *static_cast<int*>(rec) = value; }
        void SetData(const void* rec) override { value = *static_cast<const int*>(rec); }
        int value;
    };
    TGroup g(TRect(0, 0, 5, 5));
    auto* first = new Field(1);
    auto* second = new Field(2);
    g.Insert(first);
    g.Insert(second);
    // Stops the test before GetData could write past the two ints of rec.
    ASSERT_EQ(g.DataSize(), 2 * sizeof(int));
    int rec[2] = {};
    g.GetData(rec);
    EXPECT_EQ(rec[0], 1);
    EXPECT_EQ(rec[1], 2);
    const int next[2] = {7, 8};
    g.SetData(next);
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(second->value, 8);
}

} // namespace
} // namespace tv
