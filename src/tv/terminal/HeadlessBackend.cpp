/*
 * Plays a scripted event queue to the program and keeps what it last drew, all in memory. The Push
 * methods append to one queue, which PollEvent empties from the front, so events arrive in the
 * order they were scripted. Flush stores the frame, and RowText, Attr and Cell read that stored
 * frame, not the live screen, so a test sees changes only after a flush.
 */
#include "tv/terminal/HeadlessBackend.h"

#include <stdexcept>

namespace tv {

// Each continuation byte carries six bits, so U+00E9 becomes C3 A9 and U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

THeadlessBackend::THeadlessBackend(TPoint size) : size_(size), flushed_(size) {}

void THeadlessBackend::PushEvent(const TEvent& event) {
    queue_.push_back(event);
}

void THeadlessBackend::PushKey(TKeyCode code, std::uint16_t shift) {
    PushEvent(TEvent::Key(code, shift));
}

void THeadlessBackend::PushCommand(std::uint16_t command) {
    PushEvent(TEvent::Command(command));
}

void THeadlessBackend::PushMouse(std::uint16_t what, TPoint where, std::uint8_t buttons) {
    TEvent e;
    e.what = what;
    e.mouse.where = where;
    // A release reports no held buttons, whatever the caller passed.
    e.mouse.buttons = what == evMouseUp ? 0 : buttons;
    PushEvent(e);
}

void THeadlessBackend::SetSize(TPoint size) {
    size_ = size;
    resized_ = true;
}

bool THeadlessBackend::SetLineCount(int lines) {
    if (!AllowLineCountChange)
        return false;
    // Going through SetSize also raises the resize flag, so the program learns of the new height
    // through TakeResize.
    SetSize(TPoint{size_.x, lines});
    return true;
}

bool THeadlessBackend::TakeResize() {
    const bool r = resized_;
    resized_ = false;
    return r;
}

bool THeadlessBackend::PollEvent(TEvent& ev) {
    // The callback runs before the second empty check, so an event it pushes is delivered by this
    // same call.
    if (queue_.empty() && OnEmpty)
        OnEmpty(*this);
    if (queue_.empty()) {
        // The count restarts with each delivered event; at the default limit of 10000 the 10001st
        // empty poll in a row throws.
        if (++emptyPolls_ > MaxEmptyPolls)
            throw std::runtime_error("headless backend: the scripted events ran out");
        return false;
    }
    emptyPolls_ = 0;
    ev = queue_.front();
    queue_.pop_front();
    return true;
}

void THeadlessBackend::Flush(const TScreenBuffer& screen, TPoint cursor, bool cursorVisible) {
    flushed_ = screen;
    cursor_ = cursor;
    cursorVisible_ = cursorVisible;
    ++flushes_;
}

std::string THeadlessBackend::RowText(const TScreenBuffer& screen, int y) {
    std::string text;
    if (y < 0 || y >= screen.size().y)
        return text;
    for (int x = 0; x < screen.size().x; ++x) {
        const TScreenCell& cell = screen.at(x, y);
        if (cell.width == 0)
            continue;
        AppendUtf8(text, cell.ch);
        if (cell.mark)
            AppendUtf8(text, cell.mark);
    }
    return text;
}

std::string THeadlessBackend::RowText(int y) const {
    return RowText(flushed_, y);
}

TColorAttr THeadlessBackend::Attr(int x, int y) const {
    return flushed_.at(x, y).attr;
}

// The reference points into the stored frame, which the next Flush overwrites.
const TScreenCell& THeadlessBackend::Cell(int x, int y) const {
    return flushed_.at(x, y);
}

} // namespace tv
