#pragma once

#include "tv/Collection.h"
#include "tv/Scroller.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace windows {

// The lines of one line view: heap copies of display lines, an empty line kept as a null item.
// A copy is a length byte followed by the line's bytes, so it takes no more than the line does.
class TLineStore : public tv::TCollection {
public:
    TLineStore(int limit, int delta);
    ~TLineStore() override;

    // A heap copy of `line` (cut to 255 bytes) for the store, or nullptr for an empty line.
    static void* NewLine(std::string_view line);
    // The bytes of an item made by NewLine; empty for nullptr.
    static std::string_view LineText(const void* item);

    void FreeItem(void* item) override;
};

// The scrolling text area of a session window: a ring of at most LineLimit lines, the newest
// followed unless the user has scrolled back. Lines are bytes; drawing decodes them as UTF-8,
// shows their formatting codes as styles (or leaves them out, as the display.formatting setting
// says) and the horizontal offset counts display columns.
class TLineView : public tv::TScroller {
public:
    TLineView(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar,
              int lineLimit);

    // Appends one display line at constant cost: once the ring is full the oldest slot is
    // overwritten in place.
    void AddLine(std::string_view s);
    void Draw() override;
    // A view that showed the newest line still does at its new size.
    void ChangeBounds(const tv::TRect& bounds) override;
    // Only the plain view's state change: the window's scroll bars stay visible whatever the
    // focus does.
    void SetState(std::uint16_t aState, bool enable) override;

    // Lines kept, and line `i` of the view (0 = the oldest kept line).
    int LineCount() const;
    std::string_view LineAt(int i) const;

    std::unique_ptr<TLineStore> Lines;
    std::int16_t LineLimit;
    // Columns of the longest line ever added; it never shrinks.
    std::int16_t MaxWidth = 0;
    // Store index of the oldest line once the ring is full; 0 while it fills.
    std::int16_t Head = 0;

private:
    bool Following() const;
    void DrawRow(tv::TDrawBuffer& buffer, int y, tv::TColorAttr attr) const;
    // A line with formatting codes: the text between them in the styles they set (or plain,
    // when the codes are stripped); the codes take no columns.
    void DrawFormatted(tv::TDrawBuffer& buffer, std::string_view text, tv::TColorAttr attr) const;
};

} // namespace windows
