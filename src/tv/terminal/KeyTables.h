#pragma once

#include "tv/Keys.h"

#include <cstdint>

namespace tv {

// Modifier bits as terminals encode them in a CSI parameter, minus one (xterm's scheme).
inline constexpr int modShift = 1, modAlt = 2, modCtrl = 4, modMeta = 8;

// The classic code of a byte as a PC keyboard gives it: printable ASCII with its scan code,
// control bytes as the control letters, Tab, Enter, Backspace and Esc. kbNoKey for bytes no key
// produces.
TKeyCode ClassicCodeOfByte(std::uint8_t byte);
// The Alt code of a printable ASCII character ('x' and 'X' give kbAltX, '1' kbAlt1), kbNoKey
// when the character has none.
TKeyCode AltCodeOfChar(char c);
// The code of function key `n` (1-12) with the xterm modifier bits; Alt wins over Ctrl over Shift.
TKeyCode FunctionKeyCode(int n, int mods);
// Keyboard shift state bits for xterm modifier bits.
std::uint16_t ShiftStateOf(int mods);

// Keys sent as `CSI n ~` (Home, Ins, Del, End, PgUp, PgDn, F1-F12); kbNoKey when unknown.
TKeyCode TildeKeyCode(int n, int mods);
// Keys sent as `CSI 1;m X` or `ESC O X` with a final letter (arrows, Home, End, F1-F4, keypad
// Enter); kbNoKey when unknown.
TKeyCode FinalKeyCode(char final, int mods);
// A key reported by code point, as in `CSI code;m u` and `CSI 27;m;code ~`. kbNoKey for code
// points beyond ASCII (those are delivered as text).
TKeyCode CodePointKeyCode(std::uint32_t codePoint, int mods);

} // namespace tv
