/*
 * Maps bytes, characters and escape-sequence parameters to key codes that hold a scan code in the
 * high byte and a character in the low byte. The functions keep no state and answer kbNoKey for
 * what they cannot map. Ordinary characters get their scan code from the keyboard rows, cursor and
 * function keys from small tables indexed or chosen by modifier. The modifier bits also pass
 * separately through ShiftStateOf, because not every combination has a key code of its own.
 */
#include "tv/terminal/KeyTables.h"

#include <array>
#include <cstring>

namespace tv {

namespace {

// The US keyboard rows, each run of keys having consecutive scan codes.
struct KeyRow {
    // The two strings must stay parallel: a character's position in either one is its key's offset
    // from firstScan.
    const char* plain;
    const char* shifted;
    std::uint8_t firstScan;
};
constexpr std::array<KeyRow, 4> keyRows{{
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
}};

// Both q and Q are at position 0 of the second row and give 0x10. The result 0 means that no key
// carries the character.
std::uint8_t ScanOfChar(char c) {
    if (c == ' ') {
        return 0x39;
    }
    for (const KeyRow& row : keyRows) {
        for (const char* keys : {row.plain, row.shifted}) {
            const char* hit = std::strchr(keys, c);
            // strchr also matches the terminating NUL, so without the check on c a zero byte would
            // get scan code 0x0E from the first row.
            if (c != '\0' && hit != nullptr) {
                return static_cast<std::uint8_t>(row.firstScan + (hit - keys));
            }
        }
    }
    return 0;
}

TKeyCode Make(std::uint8_t scan, std::uint8_t ch) {
    // For a this is 0x1E << 8 | 0x61, or 0x1E61.
    return static_cast<TKeyCode>(scan << 8 | ch);
}

bool IsAsciiLetter(std::uint32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

TKeyCode ClassicCodeOfByte(std::uint8_t byte) {
    // These cases come before the ranges below because Backspace, Tab and Enter lie within
    // 0x01-0x1A and would otherwise come out as Ctrl-H, Ctrl-I and Ctrl-M.
    switch (byte) {
    case 0x08:
    case 0x7F:
        return kbBack;
    case 0x09:
        return kbTab;
    case 0x0D:
        return kbEnter;
    case 0x1B:
        return kbEsc;
    case 0x1C: // Ctrl-\, Ctrl-], Ctrl-^ and Ctrl-_ carry the scan code of their key
        return Make(0x2B, byte);
    case 0x1D:
        return Make(0x1B, byte);
    case 0x1E:
        return Make(0x07, byte);
    case 0x1F:
        return Make(0x0C, byte);
    default:
        break;
    }
    if (byte >= 0x01 && byte <= 0x1A) {
        // Control bytes number the letters from 1: byte 0x01 takes the scan code of a and becomes
        // 0x1E01.
        return Make(ScanOfChar(static_cast<char>('a' + byte - 1)), byte);
    }
    if (byte >= 0x20 && byte <= 0x7E) {
        return Make(ScanOfChar(static_cast<char>(byte)), byte);
    }
    return kbNoKey;
}

TKeyCode AltCodeOfChar(char c) {
    if (c >= '1' && c <= '9') {
        // Alt with a digit has codes apart from the digit's own scan code: Alt-3 is 0x7A00,
        // although the 3 key has scan code 0x04.
        return Make(static_cast<std::uint8_t>(0x78 + (c - '1')), 0);
    }
    switch (c) {
    case '0':
        return kbAlt0;
    case '-':
        return kbAltMinus;
    case '=':
        return kbAltEqual;
    case ' ':
        return kbAltSpace;
    default:
        break;
    }
    // Upper and lower case share a scan code, so x and X both give 0x2D00.
    const std::uint8_t scan = ScanOfChar(c);
    return scan == 0 ? kbNoKey : Make(scan, 0);
}

TKeyCode FunctionKeyCode(int n, int mods) {
    if (n < 1 || n > 12) {
        return kbNoKey;
    }
    // Rows: plain, Shift, Ctrl, Alt; F1-F10 are consecutive, F11 and F12 came later.
    static constexpr std::uint8_t low[4] = {0x3B, 0x54, 0x5E, 0x68};
    static constexpr std::uint8_t high[4] = {0x85, 0x87, 0x89, 0x8B};
    int row = 0;
    // With several modifiers one row has to win: Alt first, then Ctrl, then Shift.
    if (mods & (modAlt | modMeta)) {
        row = 3;
    } else if (mods & modCtrl) {
        row = 2;
    } else if (mods & modShift) {
        row = 1;
    }
    // Ctrl-F5 is 0x5E + 4 = 0x62, and plain F12 is 0x85 + 1 = 0x86.
    const int scan = n <= 10 ? low[row] + n - 1 : high[row] + n - 11;
    return Make(static_cast<std::uint8_t>(scan), 0);
}

std::uint16_t ShiftStateOf(int mods) {
    std::uint16_t state = 0;
    if (mods & modShift) {
        // The modifier bits do not tell the Shift keys apart, so the left one stands for both.
        state |= kbLeftShift;
    }
    if (mods & modCtrl) {
        state |= kbCtrlShift;
    }
    if (mods & (modAlt | modMeta)) {
        state |= kbAltShift;
    }
    return state;
}

namespace {

struct CursorKey {
    // A kbNoKey in shift or ctrl marks a combination without a code of its own.
    TKeyCode plain, shift, ctrl;
};

// Ctrl wins over Shift, and a missing code falls through: Ctrl-Shift-Up gives kbCtrlUp, Shift-Home
// gives kbHome. Alt does not change the code; callers report it in the shift state.
TKeyCode Modified(const CursorKey& k, int mods) {
    if ((mods & modCtrl) && k.ctrl != kbNoKey) {
        return k.ctrl;
    }
    if ((mods & modShift) && k.shift != kbNoKey) {
        return k.shift;
    }
    return k.plain;
}

constexpr CursorKey upKey{kbUp, kbShiftUp, kbCtrlUp};
constexpr CursorKey downKey{kbDown, kbShiftDown, kbCtrlDown};
constexpr CursorKey rightKey{kbRight, kbShiftRight, kbCtrlRight};
constexpr CursorKey leftKey{kbLeft, kbShiftLeft, kbCtrlLeft};
constexpr CursorKey homeKey{kbHome, kbNoKey, kbCtrlHome};
constexpr CursorKey endKey{kbEnd, kbNoKey, kbCtrlEnd};
constexpr CursorKey pgUpKey{kbPgUp, kbNoKey, kbCtrlPgUp};
constexpr CursorKey pgDnKey{kbPgDn, kbNoKey, kbCtrlPgDn};
constexpr CursorKey insKey{kbIns, kbNoKey, kbNoKey};
constexpr CursorKey delKey{kbDel, kbNoKey, kbNoKey};

} // namespace

TKeyCode TildeKeyCode(int n, int mods) {
    switch (n) {
    case 1:
    case 7: // rxvt sends 7 and 8 for Home and End
        return Modified(homeKey, mods);
    case 2:
        return Modified(insKey, mods);
    case 3:
        return Modified(delKey, mods);
    case 4:
    case 8:
        return Modified(endKey, mods);
    case 5:
        return Modified(pgUpKey, mods);
    case 6:
        return Modified(pgDnKey, mods);
    default:
        break;
    }
    // F1-F12 as 11-15, 17-21, 23, 24: the gaps are historical.
    static constexpr int fkeys[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    // The position in the list gives the key number: 17 is at index 5 and so F6. The skipped
    // numbers 16 and 22 end in kbNoKey.
    for (int i = 0; i < 12; ++i) {
        if (fkeys[i] == n) {
            return FunctionKeyCode(i + 1, mods);
        }
    }
    return kbNoKey;
}

TKeyCode FinalKeyCode(char final, int mods) {
    switch (final) {
    case 'A':
        return Modified(upKey, mods);
    case 'B':
        return Modified(downKey, mods);
    case 'C':
        return Modified(rightKey, mods);
    case 'D':
        return Modified(leftKey, mods);
    case 'H':
        return Modified(homeKey, mods);
    case 'F':
        return Modified(endKey, mods);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        // P to S are consecutive, so R gives 'R' - 'P' + 1 = 3, which is F3.
        return FunctionKeyCode(final - 'P' + 1, mods);
    case 'M': // keypad Enter in application keypad mode
        return kbEnter;
    case 'Z':
        return kbShiftTab;
    default:
        return kbNoKey;
    }
}

TKeyCode CodePointKeyCode(std::uint32_t codePoint, int mods) {
    const bool alt = (mods & (modAlt | modMeta)) != 0;
    const bool ctrl = (mods & modCtrl) != 0;
    switch (codePoint) {
    case 27:
        return kbEsc;
    case 13:
        // Alt is tested before Ctrl here and below, so a key with both counts as an Alt key.
        return alt ? Make(0x1C, 0) : (ctrl ? kbCtrlEnter : kbEnter);
    case 9:
        return (mods & modShift) ? kbShiftTab : kbTab;
    case 8:
    case 127:
        return alt ? Make(0x0E, 0) : kbBack;
    default:
        break;
    }
    if (codePoint < 0x20 || codePoint > 0x7E) {
        return kbNoKey;
    }
    char c = static_cast<char>(codePoint);
    if (alt) {
        return AltCodeOfChar(c);
    }
    if (ctrl && IsAsciiLetter(codePoint)) {
        // Setting bit 0x20 folds the case, so c and C with Ctrl both become byte 3, as a terminal
        // sends for Ctrl-C. With other characters Ctrl does not change the code.
        return ClassicCodeOfByte(static_cast<std::uint8_t>((c | 0x20) - 'a' + 1));
    }
    // Only letters are shifted, since the shifted symbol on other keys depends on the keyboard
    // layout.
    if ((mods & modShift) && c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    return ClassicCodeOfByte(static_cast<std::uint8_t>(c));
}

} // namespace tv
