#pragma once

#include "base/ShortString.h"
#include "tv/Dialog.h"
#include "windows/Activity.h"
#include "windows/InputHistory.h"
#include "windows/LineLog.h"
#include "windows/LineView.h"
#include "windows/NamesList.h"
#include "windows/NickCompletion.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {
class TInputLine;
} // namespace tv

namespace windows {

// The user commands a session window acts on itself (the application's menus and status line
// issue them with the same numbers).
inline constexpr std::uint16_t cmNames = 2009, cmKick = 2105, cmMode = 2106, cmInvite = 2107,
                               cmTopic = 2109, cmFind = 2120;

// The window numbers 1 to 9 held by session windows; every session window shares the one set.
class TWindowNumbers {
public:
    // Takes the lowest free number, or gives 0 when all nine are in use.
    int Take();
    void Release(int number);
    bool Contains(int number) const;

private:
    std::bitset<10> used_;
};

extern TWindowNumbers UsedWindowNumbers;

// The window of one conversation: a text area with scroll bars, an input line along the
// bottom and, for a channel, the list of its members along the right side. The rest of the
// program reaches it only by its Name, through the routing broadcasts (which the index of
// session windows hands to the windows of the name).
class TSessionWindow : public tv::TDialog {
public:
    TSessionWindow(const tv::TRect& bounds, std::string_view title, std::string_view name);
    ~TSessionWindow() override;

    void HandleEvent(tv::TEvent& event) override;
    // Gives the window number back, then closes as any window does.
    void Close() override;
    // Taking the focus clears the activity: the user sees what came.
    void SetState(std::uint16_t aState, bool enable) override;

    // By the server's channel types (# and & unless it names others).
    bool IsChannel() const;
    // A conversation with one nick: not a channel, the "IRC session" window or the listing.
    bool IsQuery() const;
    // The window that shows the server's channel list.
    bool IsListing() const;
    // The moment waited for has come: a names list popped up by a change hides again.
    void DeadlineReached();
    // An idle pass while a paste is coming in: once it is over its lines are sent.
    void IdlePass();

    // Fixed for the window's life: the index of session windows finds the window by it.
    const base::String Name;
    tv::TInputLine* InputLine = nullptr;
    TLineView* LineView = nullptr;
    TNamesList* NamesList = nullptr;
    bool Closing = false;
    // Tick deadline at which a names list popped up by a change hides again; 0 when none.
    std::int32_t NamesDeadline = 0;
    // The most pressing kind of line received while the window did not have the focus.
    TActivity Activity = TActivity::None;

private:
    void ReleaseNumber();
    void InsertNamesList(const tv::TRect& bounds);

    void InputKey(tv::TEvent& event);
    void TypedLine(tv::TEvent& event);
    void CompleteWord(tv::TEvent& event);
    void Recall(tv::TEvent& event, bool older);
    void HandleCommand(tv::TEvent& event);
    void CloseCommand(tv::TEvent& event);
    void ChannelCommand(tv::TEvent& event);
    void ToggleNames();
    void FindCommand(tv::TEvent& event);
    void AddStamped(std::string_view line, TLineKind kind);
    // Sorts a line of offered text: a message from someone else (`speaker`, the nick of its
    // prefix), the rest of the one before, or anything else; `text` is all the offered text, and
    // `mentionsUser` whether it names the user when the sender has already searched it.
    void SortLine(std::string_view speaker, std::string_view prefix, std::string_view text,
                  std::optional<bool> mentionsUser);
    void NoteActivity(TActivity level);
    void HandleBroadcast(tv::TEvent& event);

    void SessionText(tv::TEvent& event);
    void TargetText(tv::TEvent& event);
    void FindSession(tv::TEvent& event);
    void SetTopic(tv::TEvent& event);
    void NameAdd(tv::TEvent& event);
    void NameRemove(tv::TEvent& event);
    void NameChange(tv::TEvent& event);
    void NamesClear(tv::TEvent& event);
    void PastedBreak(tv::TEvent& event);
    void SendPasted();
    bool CloseSessionIfNamed(const tv::TEvent& event);

    // Shows a hidden names list for five seconds after a change of its names.
    void PopUpNames();
    void NamesChanged();

    bool holdsNumber_ = false;
    TNickCompletion completion_;
    TInputHistory history_;
    TRecentSpeakers speakers_;
    base::ShortString<80> lastFind_;
    // Whether the line being shown is someone's message, and what it counts as; both kept over
    // its continuation lines.
    bool inMessage_ = false;
    TActivity lineLevel_ = TActivity::Text;
    TLineLog log_;
    // Lines of a paste still coming in, and when its last line break came.
    std::vector<std::string> pasted_;
    std::int64_t lastPastedMs_ = 0;
};

// A paste of more lines than this asks before they are sent.
inline constexpr std::size_t MostPastedWithoutAsking = 5;
// A paste counts as over once no line break of it has come for this long.
inline constexpr std::int64_t PasteSettleMs = 100;

// Creates a session window over the lower half of the desktop and inserts it there. With
// `takeFocus` it becomes the front window and takes the focus (once a prompt the user is
// answering is gone); without, it goes behind the window that has the focus, or will have it
// again after the prompt.
TSessionWindow* OpenSessionWindow(std::string_view title, std::string_view name,
                                  bool takeFocus = true);

// The earliest names-list deadline pending in any session window, as a tick count, or 0 when
// none is pending.
std::int32_t NextNamesDeadline();
// Wakes the session windows whose deadline has passed, and only those.
void WakeDueWindows();
// Milliseconds until that deadline (0 once it has passed), or -1 when none is pending: how long
// the event loop may sleep before a names list must hide again.
int NamesDeadlineTimeoutMs();

} // namespace windows
