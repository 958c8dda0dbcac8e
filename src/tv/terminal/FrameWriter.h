#pragma once

#include "tv/Screen.h"
#include "tv/terminal/ColorPairs.h"
#include "tv/terminal/OutputCharset.h"
#include "tv/terminal/TerminalCaps.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tv {

// Composes the bytes that make a terminal show a screen buffer, knowing what it was sent
// before. Only rows marked changed are compared with what was shown, only differing cells are
// written, the cursor is moved only where the next cell is not under it and attributes are set
// only where they change. A frame is one string, so that it can go out by one write, wrapped
// in a synchronized update where the terminal takes one, so it never shows half a frame.
class FrameWriter {
public:
    FrameWriter(TerminalCaps caps, OutputCharset charset);
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // What the terminal shows, its attributes and its cursor are unknown from now on (a resize,
    // a stop, or a frame cut short): the next frame clears the screen and paints every cell.
    void Forget();
    bool Showing() const { return shownValid_; }

    // The bytes that make a terminal of `size` show `screen` with the cursor at `cursor`;
    // empty when nothing would change. `compareAll` when rows without a change mark may differ
    // from what was shown as well. The view holds until the next call.
    std::string_view Frame(const TScreenBuffer& screen, TPoint size, bool compareAll, TPoint cursor,
                           bool cursorVisible);

    // Cells written by the last frame (a wide character counts once).
    int CellsDrawn() const { return cellsDrawn_; }

private:
    // The terminal's attributes: colours (-1 for the terminal's default) and text modes.
    struct Pen {
        short fg = -1;
        short bg = -1;
        std::uint8_t modes = 0;
        friend bool operator==(const Pen&, const Pen&) = default;
    };

    void DrawRow(const TScreenBuffer& screen, int y, int width, bool full);
    void DrawCell(int x, int y, const TScreenCell& cell, int room);
    void PutUnicode(const TScreenCell& cell, int room);
    void PutAscii(const TScreenCell& cell, int room);
    void PlaceCursor(TPoint cursor, bool visible);
    void MoveTo(int x, int y);
    void Advance(int columns);
    Pen PenOf(const TScreenCell& cell);
    void SetPen(const Pen& pen);
    void LineDrawing(bool on);
    const std::string& ColorCode(std::vector<std::string>& cache, const std::string& format,
                                 short color);

    TerminalCaps caps_;
    OutputCharset charset_;
    ColorPairs colors_;
    std::vector<std::pair<short, short>> pairColors_; // by pair number: fg, bg
    std::vector<std::string> fgCodes_, bgCodes_;      // by colour number, made on first use
    std::array<char, 32> lineDrawing_{};              // by LineSymbol: the acsc letter, or 0
    bool fastCursorAddress_ = false; // cup is the ANSI one, formatted here without tparm
    bool offResetsColors_ = false;   // sgr0 sets the default colours as well

    TScreenBuffer shown_;
    bool shownValid_ = false;
    std::string out_;
    TPoint size_{};
    TPoint at_{-1, -1}; // the terminal's cursor; x < 0 when unknown
    Pen pen_;
    bool penKnown_ = false;
    bool lineDrawingOn_ = false;
    int cursorState_ = -1; // 1 shown, 0 hidden, -1 unknown
    int cellsDrawn_ = 0;

    // The pen of the last cell looked up, to spare the colour look-up along a run of cells.
    TColorAttr lastAttr_ = 0;
    bool lastValid_ = false;
    Pen lastPen_;
};

} // namespace tv
