#include "tv/Program.h"

#include "platform/Clock.h"
#include "tv/Desktop.h"
#include "tv/MenuBar.h"
#include "tv/StatusLine.h"

#include <algorithm>
#include <poll.h>

namespace tv {

TProgram* TProgram::application = nullptr;
TDesktop* TProgram::deskTop = nullptr;
TMenuBar* TProgram::menuBar = nullptr;
TStatusLine* TProgram::statusLine = nullptr;
std::uint16_t TProgram::screenMode = smCO80;

namespace {
// Frames are written at most this often while events keep arriving.
constexpr std::int64_t minFlushIntervalMs = 16;
// While received data keeps the loop busy, the terminal is asked for input once in this many
// passes.
constexpr int busyPassesPerInputCheck = 32;
} // namespace

TProgram::TProgram(std::unique_ptr<TBackend> backend)
    : TGroup(TRect(TPoint{}, backend->ScreenSize())), backend_(std::move(backend)), screen_(Size) {
    application = this;
    State = sfVisible | sfSelected | sfFocused | sfActive | sfModal;
    Options = 0;
    screenMode = Size.y > 25 ? static_cast<std::uint16_t>(smCO80 | smFont8x8) : smCO80;
    ResetCommands();
}

TProgram::~TProgram() {
    // The sub-views go first, while the statics still describe this program.
    FreeSubViews();
    application = nullptr;
    deskTop = nullptr;
    menuBar = nullptr;
    statusLine = nullptr;
}

void TProgram::InitViews() {
    if (viewsBuilt_)
        return;
    // Set before building, so the later call from Run, or one made by an Init override, does not
    // build a second set.
    viewsBuilt_ = true;
    InitStatusLine();
    InitMenuBar();
    InitDeskTop();
    // The Init functions only set the static pointers; insertion happens here. An override may
    // leave its pointer null to do without that view.
    if (deskTop)
        Insert(deskTop);
    if (statusLine)
        Insert(statusLine);
    if (menuBar)
        Insert(menuBar);
    Redraw();
}

void TProgram::InitStatusLine() {
    TRect r = GetExtent();
    r.a.y = r.b.y - 1;
    statusLine =
        new TStatusLine(r, TStatusDef(0, 0xFFFF) + TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                               TStatusItem("", kbF10, cmMenu) + TStatusItem("", kbAltF3, cmClose) +
                               TStatusItem("", kbF5, cmZoom) + TStatusItem("", kbCtrlF5, cmResize) +
                               TStatusItem("", kbF6, cmNext));
}

void TProgram::InitMenuBar() {
    TRect r = GetExtent();
    r.b.y = r.a.y + 1;
    menuBar = new TMenuBar(r, TMenu());
}

void TProgram::InitDeskTop() {
    TRect r = GetExtent();
    // Leaves the top row to the menu bar and the bottom row to the status line: of 25 rows the
    // desktop gets rows 1 to 23.
    r.a.y += 1;
    r.b.y -= 1;
    deskTop = new TDesktop(r);
}

void TProgram::Run() {
    InitViews();
    State |= sfModal;
    Execute();
    FlushScreen();
}

// --- events

bool TProgram::TakeQueuedEvent(TEvent& event) {
    if (pending_.empty())
        return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
}

bool TProgram::TakeBackendEvent(TEvent& event) {
    // Valid for one pass only: WaitForInput has just seen the terminal silent, so this pass goes
    // straight on to Idle.
    if (terminalQuiet_) {
        terminalQuiet_ = false;
        return false;
    }
    if (backendSkips_ > 0)
        return false;
    // The new size is applied before polling, so the next event meets views already laid out for
    // it.
    if (backend_->TakeResize())
        ApplyScreenSize();
    return backend_->PollEvent(event);
}

void TProgram::OfferToStatusLine(TEvent& event) {
    // Status keys work in every modal state, so they are turned into commands here, before the
    // modal view sees the event.
    if (!statusLine)
        return;
    // Keys are offered wherever the focus is, mouse presses only when they fall on the status
    // line. The event is changed in place, so the caller sees the translated one.
    if (event.what == evKeyDown || (event.what == evMouseDown && statusLine->ContainsMouse(event)))
        statusLine->HandleEvent(event);
}

void TProgram::GetEvent(TEvent& event) {
    // The user's own key or click shows at once, not after the frame interval a burst of
    // received lines keeps to.
    if (inputEchoDue_) {
        inputEchoDue_ = false;
        if (screenDirty_)
            FlushScreen();
    }
    if (TakeQueuedEvent(event)) {
        OfferToStatusLine(event);
        FlushIfDue();
        return;
    }
    if (TakeBackendEvent(event)) {
        inputEchoDue_ = (event.what & (evKeyboard | evMouse)) != 0;
        OfferToStatusLine(event);
        FlushIfDue();
        return;
    }
    Idle();
    if (TakeQueuedEvent(event)) {
        OfferToStatusLine(event);
        return;
    }
    if (HasPendingWork()) {
        FlushIfDue();
        // Asking the terminal costs system calls, more than a received line costs to handle;
        // while busy it is asked every few passes, so a key waits a few lines at most.
        backendSkips_ = backendSkips_ > 0 ? backendSkips_ - 1 : busyPassesPerInputCheck - 1;
    } else {
        backendSkips_ = 0;
        FlushScreen();
        WaitForInput();
    }
    event = TEvent{};
}

bool TProgram::TakeReadyEvent(TEvent& event) {
    if (!TakeQueuedEvent(event) && !TakeBackendEvent(event))
        return false;
    OfferToStatusLine(event);
    return true;
}

std::vector<int> TProgram::InputDescriptors() const {
    std::vector<int> fds;
    for (const int fd : {backend_->InputFd(), backend_->WakeFd()})
        if (fd >= 0)
            fds.push_back(fd);
    return fds;
}

int TProgram::HeldOutputFd() const {
    return backend_->HeldOutputFd();
}

void TProgram::WriteHeldOutput() {
    backend_->WriteHeldOutput();
}

void TProgram::PutEvent(const TEvent& event) {
    pending_.push_back(event);
}

void TProgram::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        const char c = AltLetterOf(event.keyDown.keyCode);
        // Alt+1 to Alt+9 select a window by number, which travels as the pointer value itself:
        // Alt+3 sends 3. The key is cleared only if Message reports that a view took it; otherwise
        // it goes on to the group.
        if (c >= '1' && c <= '9' &&
            Message(deskTop, evBroadcast, cmSelectWindowNum,
                    reinterpret_cast<void*>(static_cast<std::intptr_t>(c - '0'))))
            ClearEvent(event);
    }
    // The sub-views see the event first, so one of them can clear cmQuit before it ends the
    // program.
    TGroup::HandleEvent(event);
    if (event.what == evCommand && event.message.command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

void TProgram::Idle() {
    if (statusLine)
        statusLine->Update();
    if (commandSetChanged) {
        // Cleared before the broadcast, so a change made by one of its receivers is kept for the
        // next Idle.
        commandSetChanged = false;
        Message(this, evBroadcast, cmCommandSetChanged, nullptr);
    }
}

int TProgram::IdleTimeoutMs() {
    return -1;
}

bool TProgram::HasPendingWork() {
    return false;
}

// The descriptor may be a new file under a number watched before, so the wait set registers
// it afresh.
void TProgram::WatchDescriptor(int fd) {
    waitSet_.Forget(fd);
    if (fd >= 0 && std::find(watched_.begin(), watched_.end(), fd) == watched_.end())
        watched_.push_back(fd);
}

void TProgram::UnwatchDescriptor(int fd) {
    waitSet_.Forget(fd);
    watched_.erase(std::remove(watched_.begin(), watched_.end(), fd), watched_.end());
}

void TProgram::DescriptorPolled(int, bool) {}

short TProgram::WatchedEvents(int) {
    return POLLIN;
}

void TProgram::WaitForInput() {
    std::vector<pollfd>& fds = waitFds_;
    fds.clear();
    const bool headless = backend_->InputFd() < 0 && backend_->WakeFd() < 0;
    for (const int fd : {backend_->InputFd(), backend_->WakeFd()})
        if (fd >= 0)
            fds.push_back(pollfd{fd, POLLIN, 0});
    // Waiting to write only while a frame is held: a terminal is writable nearly always.
    const int heldFd = HeldOutputFd();
    if (heldFd >= 0)
        fds.push_back(pollfd{heldFd, POLLOUT, 0});
    const std::size_t terminalFds = fds.size();
    for (const int fd : watched_)
        fds.push_back(pollfd{fd, WatchedEvents(fd), 0});
    int timeout = -1;
    for (const int t : {IdleTimeoutMs(), backend_->PendingInputTimeoutMs()})
        if (t >= 0)
            timeout = timeout < 0 ? t : std::min(timeout, t);
    // A backend without descriptors (the headless one) is asked again at once.
    if (headless)
        timeout = 0;
    if (fds.empty() && timeout == 0)
        return;
    const int ready = waitSet_.Wait(fds, timeout);
    if (heldFd >= 0 && ready > 0 && fds[terminalFds - 1].revents != 0)
        WriteHeldOutput();
    if (ready >= 0)
        for (auto p = fds.begin() + static_cast<long>(terminalFds); p != fds.end(); ++p)
            DescriptorPolled(p->fd, (p->revents & (POLLIN | POLLHUP | POLLERR)) != 0);
    // A wake-up by the clock or the socket, with the terminal quiet and no key sequence
    // waiting to time out, needs no asking of the terminal on the next pass.
    const bool quiet = std::none_of(fds.begin(), fds.begin() + static_cast<long>(terminalFds),
                                    [](const pollfd& p) { return p.revents != 0; });
    terminalQuiet_ =
        ready >= 0 && terminalFds > 0 && quiet && backend_->PendingInputTimeoutMs() < 0;
}

// --- screen

TView* TProgram::FocusedView() const {
    TView* v = const_cast<TProgram*>(this);
    while (TView* current = v->CurrentSubView())
        v = current;
    return v;
}

// The walk does not stop at the first modal view, so a dialog opened from another dialog is the
// one returned.
TView* TProgram::TopModalView() const {
    TView* top = const_cast<TProgram*>(this);
    for (TView* v = top->CurrentSubView(); v; v = v->CurrentSubView())
        if (v->State & sfModal)
            top = v;
    return top;
}

void TProgram::QueueDraw(TView* view) {
    drawQueue_.push_back(view);
    screenDirty_ = true;
}

// Takes out every entry for the view, so that a view being destroyed leaves no dangling pointer in
// the queue.
void TProgram::ForgetDraw(TView* view) {
    std::erase(drawQueue_, view);
}

void TProgram::DrawQueued() {
    // A draw may ask for more; each round takes what was queued before it.
    while (!drawQueue_.empty()) {
        std::vector<TView*> batch;
        batch.swap(drawQueue_);
        // The flags are cleared before any drawing, so a view that asks again while the batch is
        // drawn is queued for the next round.
        for (TView* view : batch)
            view->drawQueued_ = false;
        for (TView* view : batch)
            view->DrawView();
    }
}

TScreenBuffer& TProgram::Screen() {
    DrawQueued();
    return screen_;
}

void TProgram::FlushScreen() {
    DrawQueued();
    TView* focused = FocusedView();
    TPoint cursor{};
    bool visible = false;
    if (focused && (focused->State & sfCursorVis) &&
        focused->GetExtent().contains(focused->Cursor)) {
        if (focused->Exposed() && focused->CellShown(focused->Cursor)) {
            cursor = focused->MakeGlobal(focused->Cursor);
            visible = true;
        }
    }
    backend_->Flush(screen_, cursor, visible);
    screen_.ForgetChanges();
    screenDirty_ = false;
    lastFlushMs_ = platform::clock().MonotonicMs();
}

void TProgram::FlushIfDue() {
    // After a flush at 1000 ms, an event at 1010 writes nothing and one at 1016 does. A postponed
    // frame is not lost: screenDirty_ stays set, and GetEvent flushes before it sleeps.
    if (screenDirty_ && platform::clock().MonotonicMs() - lastFlushMs_ >= minFlushIntervalMs)
        FlushScreen();
}

void TProgram::ApplyScreenSize() {
    const TPoint size = backend_->ScreenSize();
    if (size != screen_.size())
        screen_.resize(size);
    layout_.Resize(*this, size);
    Redraw();
    screenDirty_ = true;
}

void TProgram::SetScreenMode(std::uint16_t mode) {
    bool ok = false;
    if (mode & smFont8x8)
        ok = backend_->SetLineCount(50) || backend_->SetLineCount(43);
    else
        ok = backend_->SetLineCount(25);
    if (!ok)
        return;
    screenMode = mode;
    // The size is applied here directly, so the backend's own resize notice is dropped to avoid a
    // second layout on the next pass.
    backend_->TakeResize();
    ApplyScreenSize();
}

void TProgram::Suspend() {
    backend_->Suspend();
}

void TProgram::Resume() {
    backend_->Resume();
    // The terminal may have changed size meanwhile; the layout below covers that, so the notice is
    // used up here.
    backend_->TakeResize();
    ApplyScreenSize();
    FlushScreen();
}

// --- memory

void TProgram::OutOfMemory() {}

// Only a null pointer leads to OutOfMemory. A view that fails Valid(cmValid) is destroyed, so
// callers must go on with the returned pointer and not with `p`.
TView* TProgram::ValidView(TView* p) {
    if (!p) {
        OutOfMemory();
        return nullptr;
    }
    if (!p->Valid(cmValid)) {
        TView::Destroy(p);
        return nullptr;
    }
    return p;
}

const TPalette& TProgram::GetPalette() const {
    return AppColorPalette();
}

// --- application

TApplication::TApplication(std::unique_ptr<TBackend> backend) : TProgram(std::move(backend)) {}

// The extent is the desktop's own full area; without a desktop the call does nothing.
void TApplication::Tile() {
    if (deskTop)
        deskTop->Tile(deskTop->GetExtent());
}

void TApplication::Cascade() {
    if (deskTop)
        deskTop->Cascade(deskTop->GetExtent());
}

} // namespace tv
