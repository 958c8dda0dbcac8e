#pragma once

#include "tv/Collection.h"
#include "tv/Scroller.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace windows {

// What a line is besides its text: a mention of the user's nick is drawn highlighted.
enum class TLineKind : std::uint8_t { Plain, Mention };

// The lines of one line view: heap copies of display lines, an empty line kept as a null item.
// A copy is a kind byte and a length byte followed by the line's bytes, so it takes no more
// than the line does.
class TLineStore : public tv::TCollection {
public:
    TLineStore(int limit, int delta);
    ~TLineStore() override;

    // A heap copy of `line` (cut to 255 bytes) for the store, or nullptr for an empty line.
    static void* NewLine(std::string_view line, TLineKind kind = TLineKind::Plain);
    // The same, made in the bytes of `old` (an item made by NewLine, or nullptr) when they have
    // room, else in new ones with `old` released.
    static void* ReuseLine(void* old, std::string_view line, TLineKind kind);
    // The bytes of an item made by NewLine; empty for nullptr.
    static std::string_view LineText(const void* item);
    static TLineKind KindOf(const void* item);

    void FreeItem(void* item) override;
};

// The scrolling text area of a session window: a ring of at most LineLimit lines, the newest
// followed unless the user has scrolled back. Lines are bytes; drawing decodes them as UTF-8,
// shows their formatting codes as styles (or leaves them out, as the display.formatting setting
// says) and the horizontal offset counts display columns. With ShowDropped, once the ring is
// full a first row above the kept lines says how many were dropped.
class TLineView : public tv::TScroller {
public:
    TLineView(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar,
              int lineLimit);

    // Appends one display line at constant cost: once the ring is full the oldest slot is
    // overwritten in place.
    void AddLine(std::string_view s, TLineKind kind = TLineKind::Plain);
    void Draw() override;
    // A view that showed the newest line still does at its new size.
    void ChangeBounds(const tv::TRect& bounds) override;
    const tv::TPalette& GetPalette() const override;
    // Only the plain view's state change: the window's scroll bars stay visible whatever the
    // focus does.
    void SetState(std::uint16_t aState, bool enable) override;

    // Rows of the view, and row `i` (0 = the dropped-lines note when shown, else the oldest
    // kept line).
    int LineCount() const;
    std::string_view LineAt(int i) const;
    TLineKind KindAt(int i) const;

    // The last row before row `before` whose text holds `text` (A-Z matched in either case),
    // going round from the newest row past the oldest; -1 when no row holds it.
    int FindBefore(std::string_view text, int before) const;
    // Draws row `i` as found and scrolls it into the middle of the view; -1 clears the mark.
    void MarkRow(int i);
    int MarkedRow() const { return marked_; }

    std::unique_ptr<TLineStore> Lines;
    int LineLimit;
    // Columns of the longest line ever added; it never shrinks.
    std::int16_t MaxWidth = 0;
    // Store index of the oldest line once the ring is full; 0 while it fills.
    int Head = 0;
    // Lines that the full ring let go, and whether a first row says so.
    std::int64_t Dropped = 0;
    bool ShowDropped = false;

private:
    bool Following() const;
    int NoteRows() const { return ShowDropped && Dropped > 0 ? 1 : 0; }
    const void* ItemAt(int i) const;
    void* ReplaceOldest(std::string_view s, TLineKind kind);
    std::string_view DroppedNote() const;
    void DrawRow(tv::TDrawBuffer& buffer, int y) const;
    // A line with formatting codes: the text between them in the styles they set (or plain,
    // when the codes are stripped); the codes take no columns.
    void DrawFormatted(tv::TDrawBuffer& buffer, std::string_view text, tv::TColorAttr attr) const;

    int marked_ = -1;
    // The dropped-lines note as last put into words, and the count it was made for.
    mutable std::string note_;
    mutable std::int64_t noteCount_ = -1;
};

} // namespace windows
