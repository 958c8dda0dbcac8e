// A small program on the framework and the terminal backend for end-to-end runs in tmux: a menu
// bar, a status line and two windows, and on the menu line the name of the last key the
// program received, so a test can type a key and read back how it arrived.

#include "tv/Application.h"
#include "tv/Desktop.h"
#include "tv/MenuBar.h"
#include "tv/StatusLine.h"
#include "tv/Window.h"
#include "tv/terminal/NcursesBackend.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

using namespace tv;

// Commands of this program, handled in DemoApp::HandleEvent; the menu and the status line both
// send them.
constexpr std::uint16_t cmOpenWindow = 100, cmAbout = 101;

struct KeyName {
    TKeyCode code;
    const char* name;
};

// clang-format off
constexpr KeyName keyNames[] = {
    {kbEsc, "kbEsc"}, {kbBack, "kbBack"}, {kbTab, "kbTab"}, {kbShiftTab, "kbShiftTab"},
    {kbEnter, "kbEnter"}, {kbCtrlEnter, "kbCtrlEnter"}, {kbSpace, "kbSpace"},
    {kbF1, "kbF1"}, {kbF2, "kbF2"}, {kbF3, "kbF3"}, {kbF4, "kbF4"}, {kbF5, "kbF5"},
    {kbF6, "kbF6"}, {kbF7, "kbF7"}, {kbF8, "kbF8"}, {kbF9, "kbF9"}, {kbF10, "kbF10"},
    {kbF11, "kbF11"}, {kbF12, "kbF12"},
    {kbShiftF1, "kbShiftF1"}, {kbShiftF2, "kbShiftF2"}, {kbShiftF3, "kbShiftF3"},
    {kbShiftF4, "kbShiftF4"}, {kbShiftF5, "kbShiftF5"}, {kbShiftF6, "kbShiftF6"},
    {kbCtrlF1, "kbCtrlF1"}, {kbCtrlF2, "kbCtrlF2"}, {kbCtrlF3, "kbCtrlF3"},
    {kbCtrlF4, "kbCtrlF4"}, {kbCtrlF5, "kbCtrlF5"}, {kbCtrlF6, "kbCtrlF6"},
    {kbAltF1, "kbAltF1"}, {kbAltF2, "kbAltF2"}, {kbAltF3, "kbAltF3"}, {kbAltF4, "kbAltF4"},
    {kbAltF5, "kbAltF5"}, {kbAltF6, "kbAltF6"},
    {kbHome, "kbHome"}, {kbUp, "kbUp"}, {kbPgUp, "kbPgUp"}, {kbLeft, "kbLeft"},
    {kbRight, "kbRight"}, {kbEnd, "kbEnd"}, {kbDown, "kbDown"}, {kbPgDn, "kbPgDn"},
    {kbIns, "kbIns"}, {kbDel, "kbDel"}, {kbCtrlPgUp, "kbCtrlPgUp"}, {kbCtrlPgDn, "kbCtrlPgDn"},
    {kbCtrlHome, "kbCtrlHome"}, {kbCtrlEnd, "kbCtrlEnd"},
    {kbShiftUp, "kbShiftUp"}, {kbShiftDown, "kbShiftDown"}, {kbShiftLeft, "kbShiftLeft"},
    {kbShiftRight, "kbShiftRight"}, {kbCtrlC, "kbCtrlC"},
};
// clang-format on

std::string NameOf(const KeyDownEvent& key) {
    // The table is searched first, so a key listed there is reported by name even if it carries
    // text too. Then come Alt letters, typed text and, for what is left, the bare code in hex.
    for (const KeyName& k : keyNames) {
        if (k.code == key.keyCode) {
            return k.name;
        }
    }
    if (const char letter = AltLetterOf(key.keyCode); letter != 0) {
        return std::string("kbAlt") + letter;
    }
    // The text is taken by its length, not up to a terminator, so a character of several bytes
    // comes out whole.
    if (key.textLength > 0) {
        return "text " + std::string(key.text, key.textLength);
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", key.keyCode);
    return hex;
}

// Shows "#<count> <key name>" on the right of the menu line.
class LastKeyView : public TView {
public:
    explicit LastKeyView(const TRect& bounds) : TView(bounds) {}

    // Draws at once. The running number tells a repeated key from an unchanged display: F5 pressed
    // twice gives "#1 kbF5" and then "#2 kbF5".
    void Show(const std::string& text) {
        text_ = "#" + std::to_string(++count_) + " " + text;
        DrawView();
    }
    void Draw() override {
        TDrawBuffer b;
        // Blanks fill the full width first, so a short name leaves nothing of a longer one behind
        // it.
        b.MoveChar(0, ' ', 0x70, Size.x);
        b.MoveStr(0, text_, 0x70, Size.x);
        WriteLine(0, 0, Size.x, 1, b);
    }

private:
    std::string text_;
    int count_ = 0;
};

// Passes everything through to the terminal and shows each key as the terminal backend
// delivered it, before the status line or any view turns it into a command.
class KeyEchoBackend : public TBackend {
public:
    // Takes ownership of the wrapped backend, to which the overrides below forward their calls.
    explicit KeyEchoBackend(std::unique_ptr<TBackend> inner) : inner_(std::move(inner)) {}

    // Set after construction, because the backend exists before the views do. The view is not
    // owned, and until this call keys pass through without being shown.
    void ShowKeysOn(LastKeyView* view) { view_ = view; }

    TPoint ScreenSize() const override { return inner_->ScreenSize(); }
    void Flush(const TScreenBuffer& screen, TPoint cursor, bool cursorVisible) override {
        inner_->Flush(screen, cursor, cursorVisible);
    }
    bool SetLineCount(int lines) override { return inner_->SetLineCount(lines); }
    void Bell() override { inner_->Bell(); }
    int InputFd() const override { return inner_->InputFd(); }
    // Asks the wrapped backend first and shows the key on the way out. The event itself is left
    // unchanged, so the program handles it as if this layer were absent.
    bool PollEvent(TEvent& ev) override {
        if (!inner_->PollEvent(ev)) {
            return false;
        }
        if (ev.what == evKeyDown && view_ != nullptr) {
            view_->Show(NameOf(ev.keyDown));
        }
        return true;
    }
    int PendingInputTimeoutMs() const override { return inner_->PendingInputTimeoutMs(); }
    bool TakeResize() override { return inner_->TakeResize(); }
    int WakeFd() const override { return inner_->WakeFd(); }
    void Suspend() override { inner_->Suspend(); }
    void Resume() override { inner_->Resume(); }

private:
    std::unique_ptr<TBackend> inner_;
    LastKeyView* view_ = nullptr;
};

class DemoApp : public TApplication {
public:
    // The backend pair is built in the initializer, as the base class takes it over. InitViews
    // runs in the body, where a virtual call reaches DemoApp's own InitMenuBar and InitStatusLine;
    // during the base constructor it would not.
    DemoApp() : TApplication(std::make_unique<KeyEchoBackend>(std::make_unique<NcursesBackend>())) {
        InitViews();
        TRect r = GetExtent();
        // Covers the last 24 cells of the top row, which it shares with the menu bar: on an
        // 80-column screen, columns 56 to 79.
        lastKey_ = new LastKeyView(TRect(r.b.x - 24, 0, r.b.x, 1));
        Insert(lastKey_);
        // The cast holds because the constructor passed a KeyEchoBackend as the outermost backend.
        // Wrapping it in another class would make this cast invalid.
        static_cast<KeyEchoBackend&>(Backend()).ShowKeysOn(lastKey_);
        deskTop->Insert(new TWindow(TRect(2, 1, 40, 12), "First", 1));
        // Overlaps the first window in columns 30 to 39 and rows 6 to 11, so it shows on screen
        // which of the two is in front.
        deskTop->Insert(new TWindow(TRect(30, 6, 70, 20), "Second", 2));
    }

    void InitMenuBar() override {
        TRect r = GetExtent();
        // Cuts the full extent down to its top row.
        r.b.y = r.a.y + 1;
        menuBar = new TMenuBar(r, TMenu() +
                                      (TSubMenu("~F~ile", kbNoKey) +
                                       TMenuItem("~O~pen window", cmOpenWindow, kbNoKey) +
                                       NewLine() + TMenuItem("E~x~it", cmQuit, kbNoKey)) +
                                      TMenuItem("~A~bout", cmAbout, kbNoKey));
    }

    void InitStatusLine() override {
        TRect r = GetExtent();
        // Cuts the full extent down to its bottom row.
        r.a.y = r.b.y - 1;
        // The last two items have no label and are there to bind F10 and Ctrl-F5 to their
        // commands.
        statusLine = new TStatusLine(
            r, TStatusDef(0, 0xFFFF) + TStatusItem("~F3~ Open", kbF3, cmOpenWindow) +
                   TStatusItem("~F4~ About", kbF4, cmAbout) +
                   TStatusItem("~F5~ Zoom", kbF5, cmZoom) + TStatusItem("~F6~ Next", kbF6, cmNext) +
                   TStatusItem("", kbF10, cmMenu) + TStatusItem("", kbCtrlF5, cmResize));
    }

    void HandleEvent(TEvent& event) override {
        // The base class goes first, so the tests below see the event as it left it; a command it
        // has cleared no longer matches.
        TApplication::HandleEvent(event);
        if (event.what == evCommand && event.message.command == cmOpenWindow) {
            // Steps through 2 to 9, then 1, and repeats, so new windows cascade without drifting
            // off: n = 2 gives (4,2)-(34,10) and n = 9 gives (18,9)-(48,17).
            const int n = ++opened_ % 9 + 1;
            deskTop->Insert(new TWindow(TRect(n * 2, n, n * 2 + 30, n + 8), "More", 0));
            // Marks the command as handled, so it is not acted on again further along.
            ClearEvent(event);
        } else if (event.what == evCommand && event.message.command == cmAbout) {
            ClearEvent(event); // the item is there to be a plain entry on the menu line
        }
    }

private:
    LastKeyView* lastKey_ = nullptr;
    int opened_ = 0;
};

} // namespace

int main() {
    // The constructor is inside the block too, since it creates the terminal backend and may
    // throw. By the time the handler prints, `app` has been destroyed with what it owns; the exit
    // status 1 tells the calling test of the failure.
    try {
        DemoApp app;
        app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "framework_demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
