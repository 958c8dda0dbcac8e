#include "windows/SessionWindow.h"

#include "base/TextUtil.h"
#include "base/TextWidth.h"
#include "irc/Outgoing.h"
#include "irc/SessionState.h"
#include "platform/Clock.h"
#include "platform/TickTimer.h"
#include "tv/Collection.h"
#include "tv/Desktop.h"
#include "tv/InputLine.h"
#include "tv/ListBox.h"
#include "tv/MsgBox.h"
#include "tv/Program.h"
#include "tv/ScrollBar.h"
#include "windows/LineView.h"
#include "windows/NamesCollection.h"
#include "windows/Route.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace windows {

TWindowNumbers UsedWindowNumbers;

namespace {

constexpr std::size_t maxTitleLength = 80;
constexpr int lineLimit = 200;
constexpr int inputLimit = 255;
constexpr int namesWidth = 10;
constexpr std::int32_t namesPopUpSeconds = 5;

// The first `n` bytes of `text`, backed up to the start of a character so that no UTF-8
// sequence is cut in half.
std::string_view CutBytes(std::string_view text, std::size_t n) {
    if (text.size() <= n)
        return text;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

base::String StrOfInfo(const tv::TEvent& event) {
    return base::StrOf(static_cast<const base::String*>(event.message.infoPtr));
}

const TRouteInfo* RouteOf(const tv::TEvent& event) {
    return static_cast<const TRouteInfo*>(event.message.infoPtr);
}

tv::TStringCollection* NamesOf(tv::TListBox* list) {
    return list->List();
}

// Ticks from `from` to `to`, by the wrapping difference that deadlines are compared with.
std::int32_t TicksBetween(std::int32_t from, std::int32_t to) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) -
                                     static_cast<std::uint32_t>(from));
}

struct ChannelPrompt {
    std::uint16_t command;
    const char* prompt;
    int limit;
    void (*send)(std::string_view channel, std::string_view answer);
};

constexpr ChannelPrompt channelPrompts[] = {
    {cmKick, "Enter name to kick out of ", 255, irc::SendKick},
    {cmMode, "Enter mode to set for ", 255, irc::SendMode},
    {cmInvite, "Enter name to invite to ", 255, irc::SendInvite},
    {cmTopic, "Enter new topic for ", 255, irc::SendTopic},
};

const ChannelPrompt* FindPrompt(std::uint16_t command) {
    for (const ChannelPrompt& p : channelPrompts)
        if (p.command == command)
            return &p;
    return nullptr;
}

} // namespace

int TWindowNumbers::Take() {
    for (int n = 1; n <= 9; ++n) {
        if (!used_.test(static_cast<std::size_t>(n))) {
            used_.set(static_cast<std::size_t>(n));
            return n;
        }
    }
    return 0;
}

void TWindowNumbers::Release(int number) {
    if (number >= 1 && number <= 9)
        used_.reset(static_cast<std::size_t>(number));
}

bool TWindowNumbers::Contains(int number) const {
    return number >= 1 && number <= 9 && used_.test(static_cast<std::size_t>(number));
}

TSessionWindow::TSessionWindow(const tv::TRect& bounds, std::string_view title,
                               std::string_view name)
    // A dialog's colours and keys, but a plain window's number, frame controls, shadow and
    // proportional place on the desktop.
    : tv::TDialog(bounds, CutBytes(title, maxTitleLength), UsedWindowNumbers.Take()),
      Name(base::LowerCase(base::StripBlanks(name))), holdsNumber_(Number != 0) {
    const int w = Size.x;
    const int h = Size.y;
    auto* hBar = new tv::TScrollBar(tv::TRect(1, h - 1, w - 1, h));
    Insert(hBar);
    auto* vBar = new tv::TScrollBar(tv::TRect(w - 1, 1, w, h - 1));
    vBar->Options |= tv::ofPreProcess;
    Insert(vBar);
    LineView = new TLineView(tv::TRect(1, 1, w - 1, h - 2), hBar, vBar, lineLimit);
    Insert(LineView);
    InputLine = new tv::TInputLine(tv::TRect(1, h - 2, w - 1, h - 1), inputLimit);
    InputLine->GrowMode = tv::gfGrowLoY | tv::gfGrowHiX | tv::gfGrowHiY;
    Insert(InputLine);
    if (IsChannel())
        InsertNamesList(tv::TRect(w - 1 - namesWidth, 1, w - 1, h - 2));
}

bool TSessionWindow::IsChannel() const {
    return irc::session().Features.IsChannel(Name);
}

void TSessionWindow::InsertNamesList(const tv::TRect& bounds) {
    NamesList = new tv::TListBox(bounds, 1, nullptr);
    NamesList->GrowMode = tv::gfGrowLoX | tv::gfGrowHiX | tv::gfGrowHiY;
    NamesList->Options &= static_cast<std::uint16_t>(~tv::ofSelectable);
    NamesList->NewList(new TNamesCollection());
    Insert(NamesList);
}

// A window destroyed along with the desktop never passes through Close; its number is given
// back here so the set stays true.
TSessionWindow::~TSessionWindow() {
    ReleaseNumber();
}

void TSessionWindow::ReleaseNumber() {
    if (holdsNumber_)
        UsedWindowNumbers.Release(Number);
    holdsNumber_ = false;
}

void TSessionWindow::Close() {
    ReleaseNumber();
    tv::TDialog::Close();
}

void TSessionWindow::HandleEvent(tv::TEvent& event) {
    if (event.what == tv::evKeyDown && event.keyDown.charCode() == 13 &&
        event.keyDown.scanCode() != 0)
        TypedLine(event);
    else if (event.what == tv::evCommand)
        HandleCommand(event);
    else if (event.what == tv::evBroadcast)
        HandleBroadcast(event);
    if (CloseSessionIfNamed(event))
        return;
    tv::TDialog::HandleEvent(event);
}

void TSessionWindow::TypedLine(tv::TEvent& event) {
    const base::String text(InputLine->Data);
    irc::SendTypedLine(Name, text);
    InputLine->SetText("");
    ClearEvent(event);
}

void TSessionWindow::HandleCommand(tv::TEvent& event) {
    switch (event.message.command) {
    case tv::cmClose:
        CloseCommand(event);
        break;
    case cmNames:
        ToggleNames();
        break;
    default:
        ChannelCommand(event);
    }
}

void TSessionWindow::CloseCommand(tv::TEvent& event) {
    if (IsChannel()) {
        if (Closing)
            return;
        irc::SendPart(Name);
        Closing = true;
        ClearEvent(event);
    } else if (Name.empty()) {
        if (Closing) {
            // The application, which sees the event after the window, ends the program.
            event.message.command = tv::cmQuit;
            return;
        }
        irc::SendQuit();
        Closing = true;
        ClearEvent(event);
    }
}

void TSessionWindow::ChannelCommand(tv::TEvent& event) {
    const ChannelPrompt* prompt = FindPrompt(event.message.command);
    if (prompt == nullptr || !IsChannel())
        return;
    base::String answer;
    const std::string title = prompt->prompt + Name.str();
    if (tv::InputBox(title, "", answer, prompt->limit) == tv::cmOK)
        prompt->send(Name, answer);
    ClearEvent(event);
}

void TSessionWindow::ToggleNames() {
    if (NamesList == nullptr)
        return;
    if (NamesList->GetState(tv::sfVisible))
        NamesList->Hide();
    else
        NamesList->Show();
}

void TSessionWindow::HandleBroadcast(tv::TEvent& event) {
    switch (event.message.command) {
    case cmSessionText:
        return SessionText(event);
    case cmTargetText:
        return TargetText(event);
    case cmFindSession:
        return FindSession(event);
    case cmSetTopic:
        return SetTopic(event);
    case cmNameAdd:
        return NameAdd(event);
    case cmNameRemove:
        return NameRemove(event);
    case cmNameChange:
        return NameChange(event);
    case cmIdleTick:
        return IdleTick();
    default:
        return;
    }
}

void TSessionWindow::SessionText(tv::TEvent& event) {
    if (!Name.empty())
        return;
    LineView->AddLine(StrOfInfo(event));
    ClearEvent(event);
}

void TSessionWindow::TargetText(tv::TEvent& event) {
    const TRouteInfo* route = RouteOf(event);
    if (route == nullptr || !NameMatches(Name, route->Target))
        return;
    const base::String prefix = base::StrOf(route->Prefix);
    base::String none;
    base::String& text = route->Text != nullptr ? *route->Text : none;
    // The prefix takes the columns it is drawn in, and the line with it keeps to the bound on
    // a stored line, so a piece of many-byte characters is never cut off after wrapping.
    const int width = LineView->Size.x - base::TextWidth(prefix);
    base::String piece;
    if (width >= 1) {
        piece = base::WrapCut(text, width, base::String::Capacity - prefix.size());
    } else {
        // Too narrow to wrap: the rest goes on one line, cut with the prefix to 255 bytes.
        piece = text;
        text.clear();
    }
    // Composed on the stack, as this runs for every line shown: prefix and piece are each at
    // most 255 bytes.
    std::array<char, 2 * base::String::Capacity> line;
    std::copy(prefix.begin(), prefix.end(), line.begin());
    std::copy(piece.begin(), piece.end(),
              line.begin() + static_cast<std::ptrdiff_t>(prefix.size()));
    const std::string_view composed(line.data(), prefix.size() + piece.size());
    LineView->AddLine(CutBytes(composed, base::String::Capacity));
    ClearEvent(event);
}

void TSessionWindow::FindSession(tv::TEvent& event) {
    if (NameMatches(Name, StrOfInfo(event)))
        ClearEvent(event);
}

void TSessionWindow::SetTopic(tv::TEvent& event) {
    const TRouteInfo* route = RouteOf(event);
    if (route == nullptr || !NameMatches(Name, route->Target))
        return;
    Title = base::StrOf(route->Text).str();
    DrawView();
    ClearEvent(event);
}

void TSessionWindow::NameAdd(tv::TEvent& event) {
    const TRouteInfo* route = RouteOf(event);
    if (route == nullptr || NamesList == nullptr || !NameMatches(Name, route->Target))
        return;
    PopUpNames();
    NamesOf(NamesList)->InsertCopy(base::StrOf(route->Text));
    NamesChanged();
    // The list takes the event, so the sender learns that the name found its channel.
    NamesList->ClearEvent(event);
}

void TSessionWindow::NameRemove(tv::TEvent& event) {
    const TRouteInfo* route = RouteOf(event);
    if (route == nullptr || NamesList == nullptr)
        return;
    if (!route->Target.empty() && !NameMatches(Name, route->Target))
        return;
    const base::String nick = base::StrOf(route->Text);
    if (NamesOf(NamesList)->IndexOfText(nick) < 0)
        return;
    PopUpNames();
    NamesOf(NamesList)->FreeText(nick);
    NamesChanged();
}

void TSessionWindow::NameChange(tv::TEvent& event) {
    const TRouteInfo* route = RouteOf(event);
    if (route == nullptr || NamesList == nullptr)
        return;
    tv::TStringCollection* names = NamesOf(NamesList);
    if (names->IndexOfText(route->Target) < 0)
        return;
    PopUpNames();
    names->FreeText(route->Target);
    names->InsertCopy(base::StrOf(route->Text));
    NamesChanged();
}

void TSessionWindow::IdleTick() {
    if (NamesDeadline == 0 || !platform::DeadlinePassed(NamesDeadline))
        return;
    if (NamesList != nullptr)
        NamesList->Hide();
    NamesDeadline = 0;
}

bool TSessionWindow::CloseSessionIfNamed(const tv::TEvent& event) {
    if (event.what != tv::evBroadcast || event.message.command != cmCloseSession)
        return false;
    if (!NameMatches(Name, StrOfInfo(event)))
        return false;
    Close();
    return true;
}

void TSessionWindow::PopUpNames() {
    if (NamesList->GetState(tv::sfVisible))
        return;
    NamesList->Show();
    NamesDeadline = platform::SetDeadline(namesPopUpSeconds);
}

void TSessionWindow::NamesChanged() {
    NamesList->SetRange(NamesOf(NamesList)->Count());
}

TSessionWindow* OpenSessionWindow(std::string_view title, std::string_view name) {
    tv::TDesktop* desktop = tv::TProgram::deskTop;
    tv::TRect r = desktop->GetExtent();
    r.a.y = (r.a.y + r.b.y) / 2;
    auto* window = new TSessionWindow(r, title, name);
    window->Options |= tv::ofTileable;
    // A box the user is answering stays in front and keeps the keys; the desktop hands the
    // new window the focus when the box is gone.
    tv::TView* modal = desktop->Current;
    if (modal != nullptr && (modal->State & tv::sfModal)) {
        desktop->InsertBefore(window, modal->NextView());
        return window;
    }
    desktop->Insert(window);
    window->Select();
    return window;
}

std::int32_t NextNamesDeadline() {
    std::int32_t next = 0;
    if (tv::TProgram::deskTop == nullptr)
        return next;
    for (tv::TView* view : tv::TProgram::deskTop->SubViews()) {
        const auto* window = dynamic_cast<const TSessionWindow*>(view);
        if (window == nullptr || window->NamesDeadline == 0)
            continue;
        if (next == 0 || TicksBetween(next, window->NamesDeadline) < 0)
            next = window->NamesDeadline;
    }
    return next;
}

int NamesDeadlineTimeoutMs() {
    const std::int32_t deadline = NextNamesDeadline();
    if (deadline == 0)
        return -1;
    const std::int32_t ticks = TicksBetween(platform::TickCount(), deadline);
    if (ticks <= 0)
        return 0;
    // Rounded up, so the loop wakes when the deadline has passed and not a moment before.
    return static_cast<int>(std::ceil(ticks * 1000.0 / platform::Clock::TicksPerSecond));
}

} // namespace windows
