#include "windows/SessionWindow.h"

#include "base/NickMention.h"
#include "base/TextUtil.h"
#include "base/TextWidth.h"
#include "irc/ClientConfig.h"
#include "irc/Outgoing.h"
#include "irc/SessionState.h"
#include "irc/Settings.h"
#include "logbook/LogBook.h"
#include "platform/Clock.h"
#include "platform/TickRates.h"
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
#include "windows/SessionIndex.h"
#include "windows/WakeQueue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace windows {

TWindowNumbers UsedWindowNumbers;

namespace {

constexpr std::size_t maxTitleLength = 80;
// The protocol side opens the channel listing under this name; it keeps a whole list.
constexpr std::string_view listingName = "$list";
constexpr int listingLimit = 100000;
constexpr std::size_t stampLength = 8;
// Room for a long message, which goes out split over several lines.
constexpr int inputLimit = 2048;
constexpr int namesWidth = 10;
constexpr std::int32_t namesPopUpSeconds = 5;

// The first `n` bytes of `text`, backed up to the start of a character so that no UTF-8
// sequence is cut in half.
std::string_view CutBytes(std::string_view text, std::size_t n) {
    if (text.size() <= n)
        return text;
    // The text is longer than n here, so text[n], the first byte to be dropped, exists. With "aé"
    // (61 C3 A9) and n = 2 that byte is a continuation byte; n falls to 1, where C3 starts a
    // character, and "a" is left.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

// The nick of a message line's "(nick) " prefix; empty for other lines, and for a server's
// name, which holds a dot no nick may have.
std::string_view SpeakerOf(std::string_view prefix) {
    if (prefix.size() < 4 || !prefix.starts_with('(') || !prefix.ends_with(") "))
        return {};
    const std::string_view nick = prefix.substr(1, prefix.size() - 3);
    const bool plain =
        std::none_of(nick.begin(), nick.end(), [](char c) { return c == '.' || c == ' '; });
    return plain ? nick : std::string_view();
}

// The prefix of a message's further lines: blanks as wide as the first line's.
bool IsContinuation(std::string_view prefix) {
    return !prefix.empty() && prefix.find_first_not_of(' ') == std::string_view::npos;
}

base::String StrOfInfo(const tv::TEvent& event) {
    return base::StrOf(static_cast<const base::String*>(event.message.infoPtr));
}

// The cast is unchecked, so the command has to be known first: cmSessionText, cmFindSession and
// cmCloseSession carry a base::String and go through StrOfInfo instead.
const TRouteInfo* RouteOf(const tv::TEvent& event) {
    return static_cast<const TRouteInfo*>(event.message.infoPtr);
}

tv::TStringCollection* NamesOf(const tv::TListBox* list) {
    return list->List();
}

// Ticks from `from` to `to`, by the wrapping difference that deadlines are compared with.
std::int32_t TicksBetween(std::int32_t from, std::int32_t to) {
    // Unsigned subtraction wraps without overflow: from 0x7FFFFFFF to 0x80000001 gives 2, although
    // the second value is negative as a signed count. A negative result means that `to` lies
    // before `from`.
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
    LineView = new TLineView(tv::TRect(1, 1, w - 1, h - 2), hBar, vBar,
                             IsListing() ? listingLimit : irc::Config.scrollbackLines);
    LineView->ShowDropped = IsListing();
    Insert(LineView);
    InputLine = new tv::TInputLine(tv::TRect(1, h - 2, w - 1, h - 1), inputLimit);
    InputLine->GrowMode = tv::gfGrowLoY | tv::gfGrowHiX | tv::gfGrowHiY;
    Insert(InputLine);
    if (IsChannel())
        InsertNamesList(tv::TRect(w - 1 - namesWidth, 1, w - 1, h - 2));
    // The names list lies on top, but typing goes to the input line.
    InputLine->Select();
    Sessions().Add(this);
}

bool TSessionWindow::IsChannel() const {
    return irc::session().Features.IsChannel(Name);
}

bool TSessionWindow::IsListing() const {
    return Name.view() == listingName;
}

bool TSessionWindow::IsQuery() const {
    return !Name.empty() && !IsChannel() && !IsListing();
}

// The count row on top, the list below it and the list's scroll bar along its right.
void TSessionWindow::InsertNamesList(const tv::TRect& bounds) {
    const tv::TRect countBounds(bounds.a.x, bounds.a.y, bounds.b.x, bounds.a.y + 1);
    const tv::TRect listBounds(bounds.a.x, bounds.a.y + 1, bounds.b.x - 1, bounds.b.y);
    const tv::TRect barBounds(bounds.b.x - 1, bounds.a.y + 1, bounds.b.x, bounds.b.y);
    auto* bar = new tv::TScrollBar(barBounds);
    bar->GrowMode = tv::gfGrowLoX | tv::gfGrowHiX | tv::gfGrowHiY;
    Insert(bar);
    NamesList = new TNamesList(listBounds, bar);
    NamesList->GrowMode = tv::gfGrowLoX | tv::gfGrowHiX | tv::gfGrowHiY;
    NamesList->NewList(new TNamesCollection());
    Insert(NamesList);
    auto* count = new TNamesCount(countBounds, *NamesList);
    count->GrowMode = tv::gfGrowLoX | tv::gfGrowHiX;
    Insert(count);
    NamesList->CountRow = count;
}

// A window destroyed along with the desktop never passes through Close; its number is given
// back here so the set stays true.
TSessionWindow::~TSessionWindow() {
    log_.End(Name);
    ReleaseNumber();
    NoteActivityChange();
    Sessions().Remove(this);
    WakeQueue().Cancel(this);
}

// Runs from Close and again from the destructor. The flag makes the second call do nothing;
// otherwise it could free a number that a newer window has taken in between.
void TSessionWindow::ReleaseNumber() {
    if (holdsNumber_)
        UsedWindowNumbers.Release(Number);
    holdsNumber_ = false;
}

void TSessionWindow::Close() {
    ReleaseNumber();
    NoteActivityChange();
    tv::TDialog::Close();
}

void TSessionWindow::SetState(std::uint16_t aState, bool enable) {
    tv::TDialog::SetState(aState, enable);
    if ((aState & tv::sfSelected) && enable && Activity != TActivity::None) {
        Activity = TActivity::None;
        NoteActivityChange();
    }
}

void TSessionWindow::NoteActivity(TActivity level) {
    if (level <= Activity || GetState(tv::sfSelected))
        return;
    Activity = level;
    NoteActivityChange();
}

void TSessionWindow::HandleEvent(tv::TEvent& event) {
    if (event.what == tv::evKeyDown)
        InputKey(event);
    else if (event.what == tv::evCommand)
        HandleCommand(event);
    else if (event.what == tv::evBroadcast)
        HandleBroadcast(event);
    if (CloseSessionIfNamed(event))
        return;
    tv::TDialog::HandleEvent(event);
}

void TSessionWindow::InputKey(tv::TEvent& event) {
    // The text's scroll bar sees Up and PgUp before the focused view; a focused names list
    // takes them first, so they move through the names instead.
    if (NamesList != nullptr && Current == NamesList) {
        NamesList->HandleEvent(event);
        if (event.what == tv::evNothing)
            return;
    }
    const tv::TKeyCode code = event.keyDown.keyCode;
    if (code == tv::kbSpace && (event.keyDown.controlKeyState & tv::kbPastedBreak) != 0 &&
        Current == InputLine)
        return PastedBreak(event);
    if (code == tv::kbTab)
        return CompleteWord(event);
    completion_.Reset();
    if (code == tv::kbCtrlUp || code == tv::kbCtrlP)
        Recall(event, true);
    else if (code == tv::kbCtrlDown || code == tv::kbCtrlN)
        Recall(event, false);
    else if (event.keyDown.charCode() == 13 && event.keyDown.scanCode() != 0)
        TypedLine(event);
}

void TSessionWindow::TypedLine(tv::TEvent& event) {
    const std::string text = InputLine->Data;
    history_.Add(InputLine->Data);
    irc::SendTypedLine(Name, text);
    InputLine->SetText("");
    ClearEvent(event);
}

// A line break inside a paste ends a pasted line: it waits, with the others of the paste, until
// the paste is over, and the text after the last break stays in the input line.
void TSessionWindow::PastedBreak(tv::TEvent& event) {
    if (!InputLine->Data.empty())
        pasted_.emplace_back(InputLine->Data);
    InputLine->SetText("");
    lastPastedMs_ = platform::clock().MonotonicMs();
    WakeQueue().WakeEveryPass(this);
    ClearEvent(event);
}

void TSessionWindow::IdlePass() {
    if (pasted_.empty())
        WakeQueue().StopEveryPass(this);
    else
        SendPasted();
}

// A paste arrives in one burst; once no break has come for a moment it is over. Its lines go
// out one by one through the flood queue, after a question when there are many.
void TSessionWindow::SendPasted() {
    if (pasted_.empty() || platform::clock().MonotonicMs() - lastPastedMs_ < PasteSettleMs)
        return;
    const std::vector<std::string> lines = std::exchange(pasted_, {});
    if (lines.size() > MostPastedWithoutAsking) {
        const std::string where = Name.empty() ? std::string("the server") : Name.str();
        const std::string question =
            "Send " + std::to_string(lines.size()) + " lines to " + where + "?";
        if (tv::MessageBox(question, tv::mfConfirmation | tv::mfYesButton | tv::mfNoButton) !=
            tv::cmYes)
            return;
    }
    for (const std::string& line : lines)
        history_.Add(line);
    irc::SendTypedLines(Name, lines);
}

// Tab completes only in the input line; elsewhere, and with no word before the cursor, it
// moves the focus on as in any dialog.
void TSessionWindow::CompleteWord(tv::TEvent& event) {
    if (Current != InputLine)
        return;
    std::vector<std::string_view> nicks;
    const auto notOwn = [](std::string_view nick) {
        return !base::SameName(WithoutStatusMarks(nick), irc::NickName);
    };
    const std::vector<std::string> recent = speakers_.Nicks();
    for (const std::string& nick : recent)
        if (notOwn(nick))
            nicks.emplace_back(nick);
    if (NamesList != nullptr)
        for (int i = 0; i < NamesOf(NamesList)->Count(); ++i)
            if (notOwn(NamesOf(NamesList)->TextAt(i)))
                nicks.push_back(NamesOf(NamesList)->TextAt(i));
    std::string text = InputLine->Data;
    int cursor = InputLine->CurPos;
    if (!completion_.Complete(text, cursor, nicks, static_cast<std::size_t>(InputLine->MaxLen)))
        return;
    InputLine->SetTextAt(text, cursor);
    ClearEvent(event);
}

void TSessionWindow::Recall(tv::TEvent& event, bool older) {
    const std::optional<std::string> line =
        older ? history_.Older(InputLine->Data) : history_.Newer();
    if (line)
        InputLine->SetTextAt(*line, static_cast<int>(line->size()));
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
    case cmFind:
        FindCommand(event);
        break;
    default:
        ChannelCommand(event);
    }
}

// A channel window answers the first close with a PART and the nameless window with a QUIT; both
// stay open and swallow the command. A second close finds Closing set: the channel's command is
// left for the dialog to close the window, and the nameless window's becomes cmQuit. Any other
// window leaves the command to the dialog the first time.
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
    // Commands without a prompt, and all of them in a window that is no channel, stay in the event
    // for others to handle.
    if (prompt == nullptr || !IsChannel())
        return;
    base::String answer;
    const std::string title = prompt->prompt + Name.str();
    if (tv::InputBox(title, "", answer, prompt->limit) == tv::cmOK)
        prompt->send(Name, answer);
    // Cleared after Cancel too: the command has been dealt with even if nothing was sent.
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

// Each Find goes on to the next older row holding the text, round from the newest past the
// oldest; the box offers the text looked for last.
void TSessionWindow::FindCommand(tv::TEvent& event) {
    ClearEvent(event);
    base::String text(lastFind_.view());
    if (tv::InputBox("Find", "Text to find", text, static_cast<int>(lastFind_.Capacity)) !=
            tv::cmOK ||
        text.empty())
        return;
    const bool again = text.view() == lastFind_.view() && LineView->MarkedRow() >= 0;
    lastFind_ = text.view();
    const int from = again ? LineView->MarkedRow() : LineView->LineCount();
    const int row = LineView->FindBefore(text, from);
    LineView->MarkRow(row);
    if (row < 0)
        tv::MessageBox("\x03Text not found.", tv::mfInformation | tv::mfOKButton);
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
    case cmNamesClear:
        return NamesClear(event);
    default:
        return;
    }
}

void TSessionWindow::SessionText(tv::TEvent& event) {
    if (!Name.empty())
        return;
    const base::String line = StrOfInfo(event);
    AddStamped(line, TLineKind::Plain);
    if (logbook::TLogBook* book = logbook::logBook())
        book->Append(Name, line);
    NoteActivity(TActivity::Text);
    ClearEvent(event);
}

void TSessionWindow::TargetText(tv::TEvent& event) {
    const TRouteInfo* route = RouteOf(event);
    if (route == nullptr || !NameMatches(Name, route->Target))
        return;
    const std::string_view prefix = route->Prefix != nullptr ? route->Prefix->view() : "";
    const std::string_view speaker = SpeakerOf(prefix);
    speakers_.Spoke(speaker);
    base::String none;
    base::String& text = route->Text != nullptr ? *route->Text : none;
    SortLine(speaker, prefix, text, route->MentionsUser);
    // Only with logging on is the offered text kept, to be logged whole.
    const bool logged = logbook::logBook() != nullptr;
    base::String offered;
    if (logged)
        offered = text;
    // The prefix takes the columns it is drawn in, and the line with it keeps to the bound on
    // a stored line, so a piece of many-byte characters is never cut off after wrapping.
    const std::size_t stamp = irc::Config.timestamps ? stampLength : 0;
    const int width = LineView->Size.x - base::TextWidth(prefix) - static_cast<int>(stamp);
    base::String piece;
    if (width >= 1) {
        piece = base::WrapCut(text, width, base::String::Capacity - prefix.size() - stamp);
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
    AddStamped(composed, lineLevel_ == TActivity::Mention ? TLineKind::Mention : TLineKind::Plain);
    if (logged)
        log_.Offered(Name, prefix, offered, text);
    NoteActivity(lineLevel_);
    ClearEvent(event);
}

// A message from someone else that names the user is a mention in every line it takes; in a
// conversation window any message is private. Of a long message that is still arriving, the
// lines from the part that names the user on are mentions.
void TSessionWindow::SortLine(std::string_view speaker, std::string_view prefix,
                              std::string_view text, std::optional<bool> mentionsUser) {
    if (!speaker.empty()) {
        inMessage_ = !base::SameName(speaker, irc::NickName);
        lineLevel_ = inMessage_ && IsQuery() ? TActivity::Private : TActivity::Text;
    } else if (!IsContinuation(prefix)) {
        inMessage_ = false;
        lineLevel_ = TActivity::Text;
    }
    if (inMessage_ && lineLevel_ != TActivity::Mention &&
        (mentionsUser ? *mentionsUser : base::MentionsNick(text, irc::NickName)))
        lineLevel_ = TActivity::Mention;
}

// The line behind "[hh:mm] " when time stamps are on, cut to the bound on a stored line.
void TSessionWindow::AddStamped(std::string_view line, TLineKind kind) {
    if (!irc::Config.timestamps) {
        LineView->AddLine(CutBytes(line, base::String::Capacity), kind);
        return;
    }
    const platform::TimeOfDay now = platform::clock().LocalTime();
    std::array<char, stampLength + base::String::Capacity> stamped;
    std::snprintf(stamped.data(), stampLength + 1, "[%02u:%02u] ", now.hour % 100U,
                  now.minute % 100U);
    const std::string_view rest = CutBytes(line, base::String::Capacity - stampLength);
    std::copy(rest.begin(), rest.end(), stamped.begin() + stampLength);
    LineView->AddLine(std::string_view(stamped.data(), stampLength + rest.size()), kind);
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

void TSessionWindow::NamesClear(tv::TEvent& event) {
    const TRouteInfo* route = RouteOf(event);
    if (route == nullptr || NamesList == nullptr || !NameMatches(Name, route->Target))
        return;
    NamesOf(NamesList)->FreeAll();
    NamesChanged();
}

void TSessionWindow::DeadlineReached() {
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
    WakeQueue().WakeAt(this, NamesDeadline);
}

void TSessionWindow::NamesChanged() {
    NamesList->NamesChanged();
}

namespace {

// The front window that is not a modal box: the one with the focus, or the one that gets it
// back when the box closes.
tv::TView* FrontWindow(const tv::TDesktop& desktop) {
    for (tv::TView* view : desktop.SubViews())
        if ((view->State & tv::sfVisible) && (view->Options & tv::ofSelectable) &&
            !(view->State & tv::sfModal))
            return view;
    return nullptr;
}

} // namespace

TSessionWindow* OpenSessionWindow(std::string_view title, std::string_view name, bool takeFocus) {
    tv::TDesktop* desktop = tv::TProgram::deskTop;
    tv::TRect r = desktop->GetExtent();
    r.a.y = (r.a.y + r.b.y) / 2;
    auto* window = new TSessionWindow(r, title, name);
    window->Options |= tv::ofTileable;
    if (tv::TView* front = takeFocus ? nullptr : FrontWindow(*desktop)) {
        desktop->InsertBefore(window, front->NextView());
        return window;
    }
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
    return WakeQueue().Next();
}

void WakeDueWindows() {
    WakeQueue().WakeDue();
}

int NamesDeadlineTimeoutMs() {
    if (WakeQueue().Empty())
        return -1;
    const std::int32_t deadline = WakeQueue().Next();
    const std::int32_t ticks = TicksBetween(platform::TickCount(), deadline);
    if (ticks <= 0)
        return 0;
    // Rounded up, so the loop wakes when the deadline has passed and not a moment before.
    return static_cast<int>(std::ceil(ticks * 1000.0 / platform::TicksPerSecond));
}

} // namespace windows
