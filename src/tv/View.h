#pragma once

#include "tv/CommandSet.h"
#include "tv/Commands.h"
#include "tv/DrawBuffer.h"
#include "tv/Event.h"
#include "tv/Objects.h"
#include "tv/Palette.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tv {

class TCoverMap;
class TGroup;

// State flags (TView::State).
inline constexpr std::uint16_t sfVisible = 0x0001, sfCursorVis = 0x0002, sfCursorIns = 0x0004,
                               sfShadow = 0x0008, sfActive = 0x0010, sfSelected = 0x0020,
                               sfFocused = 0x0040, sfDragging = 0x0080, sfDisabled = 0x0100,
                               sfModal = 0x0200, sfExposed = 0x0800;

// Option flags (TView::Options).
inline constexpr std::uint16_t ofSelectable = 0x0001, ofTopSelect = 0x0002, ofFirstClick = 0x0004,
                               ofFramed = 0x0008, ofPreProcess = 0x0010, ofPostProcess = 0x0020,
                               ofBuffered = 0x0040, ofTileable = 0x0080, ofCenterX = 0x0100,
                               ofCenterY = 0x0200, ofCentered = 0x0300;

// Grow modes (TView::GrowMode): which edges follow the owner's lower-right corner when the
// owner's size changes; gfGrowRel scales position and size in proportion instead.
inline constexpr std::uint8_t gfGrowLoX = 0x01, gfGrowLoY = 0x02, gfGrowHiX = 0x04,
                              gfGrowHiY = 0x08, gfGrowAll = 0x0F, gfGrowRel = 0x10;

// Drag modes (TView::DragMode and DragView).
inline constexpr std::uint8_t dmDragMove = 0x01, dmDragGrow = 0x02, dmLimitLoX = 0x10,
                              dmLimitLoY = 0x20, dmLimitHiX = 0x40, dmLimitHiY = 0x80,
                              dmLimitAll = 0xF0;

// Events a group hands to its focused view (the other classes go by position or to all).
inline constexpr std::uint16_t focusedEvents = evKeyboard | evCommand;
inline constexpr std::uint16_t positionalEvents = evMouse;

// The base of every visible object: a rectangle in its owner's coordinates that draws itself
// and reacts to events.
//
// Ownership: a view inserted into a group belongs to the group, which deletes it. Views are
// created with `new` and handed to TGroup::Insert; to get rid of one, call TView::Destroy,
// which takes it out of its owner at once and deletes it as soon as no event delivery is
// under way (so a view may destroy itself, or another, from inside HandleEvent).
class TView {
public:
    explicit TView(const TRect& bounds);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // --- geometry
    TRect GetBounds() const;
    TRect GetExtent() const; // (0,0)-(Size)
    // The part of the view not cut off by its owners, in the view's coordinates.
    TRect GetClipRect() const;
    virtual void ChangeBounds(const TRect& bounds);
    // Computes the bounds the view takes when its owner's size changed by `delta`.
    virtual void CalcBounds(TRect& bounds, TPoint delta);
    virtual void SizeLimits(TPoint& min, TPoint& max);
    void Locate(TRect bounds); // clamps to SizeLimits, then ChangeBounds and redraw
    void MoveTo(int x, int y);
    void GrowTo(int x, int y);
    void SetBounds(const TRect& bounds); // sets Origin and Size only
    // Moves (dmDragMove) and/or resizes (dmDragGrow) the view with the mouse (when `event` is a
    // mouse press) or the keyboard (arrows move, Shift-arrows resize, Enter accepts, Esc
    // restores), within `limits` (owner coordinates) and the size range.
    void DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);
    TPoint MakeGlobal(TPoint source) const;
    TPoint MakeLocal(TPoint source) const;
    bool MouseInView(TPoint mouse) const; // mouse in global coordinates
    bool ContainsMouse(const TEvent& event) const;

    // --- drawing
    virtual void Draw();
    // Draws the view when it is visible and exposed (inside the application, all owners shown).
    void DrawView();
    // Asks for a DrawView before the screen is next flushed or read, so a view that changes many
    // times within one frame is drawn once.
    void DrawLater();
    // Whether a DrawLater is still waiting for the next flush.
    bool DrawQueued() const { return drawQueued_; }
    bool Exposed() const;
    // True when the views in front of it (or of an owner) leave no cell of the view showing, so
    // drawing it would change nothing; the redraw that uncovers it draws it again.
    bool WhollyHidden() const;
    void WriteBuf(int x, int y, int w, int h, const TScreenCell* cells);
    void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buffer);
    // Writes the same line of `buffer` on `h` rows.
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer);
    void WriteChar(int x, int y, char32_t c, TColorAttr attr, int count);
    void WriteStr(int x, int y, std::string_view text, TColorAttr attr);
    virtual const TPalette& GetPalette() const;
    // Maps the colour index in the low byte (and the one in the high byte, if any) through this
    // view's and its owners' palettes up to the application's: low byte = attribute of the low
    // index, high byte = attribute of the high index.
    std::uint16_t GetColor(std::uint16_t indices) const;
    TColorAttr MapColor(std::uint8_t index) const;

    // --- cursor
    void SetCursor(int x, int y);
    void ShowCursor();
    void HideCursor();
    void NormalCursor();
    void BlockCursor();

    // --- state
    virtual void SetState(std::uint16_t aState, bool enable);
    bool GetState(std::uint16_t aState) const; // sfExposed is computed
    void Show();
    void Hide();
    // Makes the view its owner's current (focused) view; with ofTopSelect it is also brought
    // to the front.
    void Select();
    void MakeFirst();
    // Moves the view in its owner just in front of `target` (nullptr: to the back).
    void PutInFrontOf(TView* target);
    // The innermost modal view that contains this one (the modal view on top).
    TView* TopView() const;
    TView* NextView() const; // the view behind this one in the owner, or nullptr
    TView* PrevView() const; // the view in front of this one in the owner, or nullptr
    virtual std::uint16_t GetHelpCtx() const;
    virtual bool Valid(std::uint16_t command);
    // The selected sub-view of a group; nullptr for a view without sub-views. Walking these
    // finds the focused view without asking each view's type.
    virtual TView* CurrentSubView() const { return nullptr; }

    // --- events
    virtual void HandleEvent(TEvent& event);
    // Marks the event handled: what = evNothing, handledBy = this.
    void ClearEvent(TEvent& event);
    virtual void GetEvent(TEvent& event);
    virtual void PutEvent(const TEvent& event);
    // Reads events until one in `mask` arrives; false when a mouse-up ends it first.
    bool MouseEvent(TEvent& event, std::uint16_t mask);
    // Reads events until a key press arrives.
    void KeyEvent(TEvent& event);

    // --- commands (program-wide)
    static bool CommandEnabled(std::uint16_t command);
    static void EnableCommands(const TCommandSet& commands);
    static void DisableCommands(const TCommandSet& commands);
    static void EnableCommand(std::uint16_t command);
    static void DisableCommand(std::uint16_t command);
    static void SetCommands(const TCommandSet& commands);
    static TCommandSet GetCommands();
    // Puts the command set back to its start value (the window commands disabled) with no
    // change waiting to be broadcast.
    static void ResetCommands();
    // True when the command set changed since the last cmCommandSetChanged broadcast; the
    // program's Idle resets it when it broadcasts.
    static bool commandSetChanged;

    // --- modal execution
    virtual std::uint16_t Execute();
    virtual void EndModal(std::uint16_t command);

    // --- data
    virtual std::size_t DataSize();
    virtual void GetData(void* rec);
    virtual void SetData(const void* rec);

    // --- lifetime
    // Removes `view` from its owner now and deletes it once no event delivery is running (see
    // TDeliveryScope).
    static void Destroy(TView* view);

    TGroup* Owner = nullptr;
    TPoint Origin;
    TPoint Size;
    TPoint Cursor;
    std::uint16_t State = sfVisible;
    std::uint16_t Options = 0;
    std::uint16_t EventMask = evMouseDown | evKeyDown | evCommand;
    std::uint8_t GrowMode = 0;
    std::uint8_t DragMode = dmLimitLoY;
    std::uint16_t HelpCtx = hcNoContext;

protected:
    // Called after the view's position or size changed through Locate (and so by dragging).
    void MoveGrow(TPoint origin, TPoint size, TRect limits, TPoint minSize, TPoint maxSize,
                  std::uint8_t mode);

private:
    friend class TCoverMap;
    friend class TGroup;
    friend class TProgram;
    bool drawQueued_ = false;    // waiting in the program's DrawLater queue
    std::uint32_t coverKey_ = 0; // the view's key in its owner's cover map
    void DragWithMouse(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize,
                       TPoint maxSize);
    void DragWithKeys(std::uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);
    // Whether the cell at local point `p` shows on screen (see CoverRow).
    bool CellShown(TPoint p) const;
    // What covers the `w` cells of one row from local point `start`: cellHidden where the view
    // does not show (outside it, an owner or the screen, or behind a view in front), cellShadowed
    // where a shadow falls. Each owner's cover map answers for its level, so a row costs its
    // width per level whatever the number of views in front.
    static constexpr std::uint8_t cellHidden = 1, cellShadowed = 2;
    void CoverRow(TPoint start, int w, std::uint8_t* cover) const;
};

// Sends an event to `receiver` and returns the view that cleared it, or nullptr when none did
// (or receiver is nullptr).
TView* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr);

} // namespace tv
