/*
 * Checks a single-line text editor by handing key events straight to its HandleEvent, with no
 * event loop in between. Press sends one event and reports whether it was consumed, and Type
 * builds on it for runs of ASCII. The tests then read the line's text, cursor, selection and
 * scroll position, all of which count bytes rather than characters or cells. Where the drawing
 * matters, ShownLine places the line in a dialog on a headless desktop and reads the cells back
 * from the screen.
 */
#include "support/HeadlessApp.h"
#include "support/Input.h"
#include "tv/Dialog.h"
#include "tv/InputLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using support::Char;
using support::Typed;

// Sends one key and tells whether the input line took (cleared) it.
bool Press(tv::TInputLine& line, tv::TEvent e) {
    // The event is a by-value copy, so the line clears this copy and the caller's event stays as
    // it was.
    line.HandleEvent(e);
    return e.what == tv::evNothing;
}

// Makes one key event per byte, so it suits ASCII only; a longer character has to go through Typed
// as a single event.
void Type(tv::TInputLine& line, std::string_view text) {
    for (const char c : text)
        Press(line, Char(c));
}

TEST(InputLine, EditsAtTheCursor) {
    tv::TInputLine line(tv::TRect(0, 0, 30, 1), 255);
    Type(line, "hello");
    EXPECT_EQ(line.Data, "hello");
    Press(line, tv::TEvent::Key(tv::kbHome));
    Type(line, "X");
    EXPECT_EQ(line.Data, "Xhello");
    EXPECT_EQ(line.CurPos, 1);
    Press(line, tv::TEvent::Key(tv::kbEnd));
    Press(line, tv::TEvent::Key(tv::kbBack));
    EXPECT_EQ(line.Data, "Xhell");
    Press(line, tv::TEvent::Key(tv::kbLeft));
    Press(line, tv::TEvent::Key(tv::kbLeft));
    // Two steps left from 5 put the cursor at 3, so Del removes the second "l" and the cursor
    // stays.
    Press(line, tv::TEvent::Key(tv::kbDel));
    EXPECT_EQ(line.Data, "Xhel");
    EXPECT_EQ(line.CurPos, 3);
    Press(line, tv::TEvent::Key(tv::kbIns)); // overwrite
    // "L" replaces the "l" at byte 3; "O" and "!" find nothing left to overwrite and extend the
    // text.
    Type(line, "LO!");
    EXPECT_EQ(line.Data, "XheLO!");
    Press(line, tv::TEvent::Key(tv::kbIns)); // insert again
    Press(line, tv::TEvent::Key(tv::kbHome));
    Press(line, tv::TEvent::Key(tv::kbBack)); // nothing before the start
    Press(line, tv::TEvent::Key(tv::kbRight));
    Type(line, "-");
    EXPECT_EQ(line.Data, "X-heLO!");
}

TEST(InputLine, MaximumLengthRefusesTheNextByte) {
    tv::TInputLine line(tv::TRect(0, 0, 30, 1), 20);
    Type(line, std::string(20, 'a'));
    EXPECT_TRUE(Press(line, Char('b'))); // taken, but not added
    EXPECT_EQ(line.Data, std::string(20, 'a'));

    // A two-byte character needs two bytes of room.
    tv::TInputLine small(tv::TRect(0, 0, 30, 1), 5);
    // Two characters fill 4 of the 5 bytes. The third would need 6 and is refused whole, which
    // still leaves room for the one-byte "x".
    for (int i = 0; i < 3; ++i)
        Press(small, Typed("\xc3\xa9"));
    EXPECT_EQ(small.Data, "\xc3\xa9\xc3\xa9");
    Press(small, Char('x'));
    EXPECT_EQ(small.Data, "\xc3\xa9\xc3\xa9x");
}

TEST(InputLine, Utf8CharactersStayWhole) {
    tv::TInputLine line(tv::TRect(0, 0, 30, 1), 255);
    Type(line, "a");
    Press(line, Typed("\xe2\x82\xac"));     // euro sign, 3 bytes
    Press(line, Typed("\xf0\x9f\x98\x80")); // emoji, 4 bytes
    Type(line, "b");
    ASSERT_EQ(line.Data, "a\xe2\x82\xac\xf0\x9f\x98\x80"
                         "b");
    EXPECT_EQ(line.CurPos, 9);
    // Each step left crosses one whole character: 9-1=8, 8-4=4, 4-3=1, 1-1=0, and at 0 the cursor
    // stays.
    for (const int expected : {8, 4, 1, 0, 0}) {
        Press(line, tv::TEvent::Key(tv::kbLeft));
        EXPECT_EQ(line.CurPos, expected);
    }
    Press(line, tv::TEvent::Key(tv::kbRight));
    EXPECT_EQ(line.CurPos, 1);
    Press(line, tv::TEvent::Key(tv::kbRight));
    EXPECT_EQ(line.CurPos, 4);
    Press(line, tv::TEvent::Key(tv::kbDel));
    EXPECT_EQ(line.Data, "a\xe2\x82\xac"
                         "b");
    Press(line, tv::TEvent::Key(tv::kbBack));
    EXPECT_EQ(line.Data, "ab");
    EXPECT_EQ(line.CurPos, 1);
}

TEST(InputLine, SetDataCutsAtTheLimitOnACharacterBoundary) {
    tv::TInputLine line(tv::TRect(0, 0, 30, 1), 20);
    struct Case {
        std::string given;
        std::string kept;
    };
    const std::string nineteen(19, 'n');
    // In the third case 19 + 2 = 21 bytes exceed 20, and a cut at 20 would split the last
    // character, so only 19 are kept.
    for (const Case& c : {Case{"short", "short"}, Case{std::string(25, 'z'), std::string(20, 'z')},
                          Case{nineteen + "\xc3\xa9", nineteen}, Case{"", ""}}) {
        const base::String rec(c.given);
        line.SetData(&rec);
        EXPECT_EQ(line.Data, c.kept);
        // Starts non-empty so that the empty case shows GetData replacing the old content.
        base::String out("junk");
        line.GetData(&out);
        EXPECT_EQ(out.view(), c.kept);
    }
    EXPECT_EQ(line.DataSize(), sizeof(base::String));
}

TEST(InputLine, LeavesNavigationAndEnterToItsOwner) {
    tv::TInputLine line(tv::TRect(0, 0, 30, 1), 255);
    Type(line, "abc");
    // These keys must come back uncleared, or the owner could not act on them.
    for (const tv::TKeyCode key :
         {tv::kbEnter, tv::kbUp, tv::kbDown, tv::kbPgUp, tv::kbPgDn, tv::kbTab, tv::kbEsc,
          tv::kbAltX, tv::kbF3, tv::kbCtrlPgUp, tv::kbShiftUp, tv::kbShiftDown})
        EXPECT_FALSE(Press(line, tv::TEvent::Key(key))) << std::hex << key;
    EXPECT_EQ(line.Data, "abc");
    EXPECT_EQ(line.CurPos, 3);
}

TEST(InputLine, SetTextSelectsAllSoTypingReplacesIt) {
    tv::TInputLine line(tv::TRect(0, 0, 30, 1), 20);
    line.SetText("oldnick");
    EXPECT_EQ(line.CurPos, 7);
    Type(line, "n");
    EXPECT_EQ(line.Data, "n");

    line.SetText("keep");
    Press(line, tv::TEvent::Key(tv::kbEnd)); // a plain move drops the selection
    Type(line, "!");
    EXPECT_EQ(line.Data, "keep!");

    // Shift-Left twice selects the last two characters; Backspace removes both.
    Press(line, tv::TEvent::Key(tv::kbLeft, tv::kbLeftShift));
    // Shift came as a modifier on kbLeft above and comes as a key code of its own here; both
    // extend the selection, from 5 to 4 to 3.
    Press(line, tv::TEvent::Key(tv::kbShiftLeft));
    EXPECT_EQ(line.SelStart, 3);
    EXPECT_EQ(line.SelEnd, 5);
    Press(line, tv::TEvent::Key(tv::kbBack));
    EXPECT_EQ(line.Data, "kee");
}

// An input line 12 cells wide (10 for text) in a dialog at the desktop's top left.
struct ShownLine {
    ShownLine() {
        auto* dialog = new tv::TDialog(tv::TRect(0, 0, 20, 5), "");
        line = new tv::TInputLine(tv::TRect(2, 2, 14, 3), 255);
        dialog->Insert(line);
        s.Desk().Insert(dialog);
    }
    std::string Shown() const { return s.Cells(2, 3, 12); } // dialog row 2 is screen row 3

    support::HeadlessApp<> s;
    tv::TInputLine* line = nullptr;
};

TEST(InputLine, ScrollsWithArrowsAtTheEnds) {
    ShownLine v;
    Type(*v.line, "abcdefgh");
    EXPECT_EQ(v.Shown(), " abcdefgh   ");
    // With 14 characters the cursor stands after the last and needs a cell too, so 9 characters
    // and that blank fill the 10 text cells. The outer two cells are kept for the arrows.
    Type(*v.line, "ijklmn");
    EXPECT_GT(v.line->FirstPos, 0);
    EXPECT_EQ(v.Shown(), "\u25C4fghijklmn  ");
    Press(*v.line, tv::TEvent::Key(tv::kbHome));
    EXPECT_EQ(v.line->FirstPos, 0);
    EXPECT_EQ(v.Shown(), " abcdefghij\u25BA");
    Press(*v.line, tv::TEvent::Key(tv::kbEnd));
    EXPECT_EQ(v.Shown(), "\u25C4fghijklmn  ");
    // Deleting from the end scrolls back so no room is wasted.
    for (int i = 0; i < 6; ++i)
        Press(*v.line, tv::TEvent::Key(tv::kbBack));
    // The 8 remaining characters and the cursor's cell fit in 10 again.
    EXPECT_EQ(v.line->FirstPos, 0);
    EXPECT_EQ(v.Shown(), " abcdefgh   ");
}

TEST(InputLine, WideCharactersTakeTwoCellsAndAreNotCutAtTheEdge) {
    ShownLine v;
    Type(*v.line, "abcdefg");
    Press(*v.line, Typed("\xe6\x97\xa5")); // a wide character, two cells
    Press(*v.line, tv::TEvent::Key(tv::kbHome));
    // 7 + 2 cells fit in 10; with one more wide character it no longer fits whole.
    EXPECT_EQ(v.Shown(), " abcdefg\xe6\x97\xa5  ");
    Press(*v.line, tv::TEvent::Key(tv::kbEnd));
    Press(*v.line, Typed("\xe6\x97\xa5"));
    Press(*v.line, tv::TEvent::Key(tv::kbHome));
    // 7 + 2 + 2 = 11 cells, so the second wide character is left out whole: the tenth text cell
    // stays blank and the arrow marks the hidden rest.
    EXPECT_EQ(v.Shown(), " abcdefg\xe6\x97\xa5 \u25BA");
}

} // namespace
