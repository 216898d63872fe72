// Keys as the PC keyboard gives them: a character code 1 to 255, or an
// extended key (code 0) with its scan code. Every terminal turns what it
// reads into these, once, at its edge.
#ifndef ZOBIRA_CONSOLE_KEY_CODES_H_
#define ZOBIRA_CONSOLE_KEY_CODES_H_

#include <cstdint>

namespace zobira {

struct Key {
  uint8_t code = 0;
  uint8_t scan = 0;
  bool extended() const { return code == 0; }
  bool operator==(const Key&) const = default;
};

// Character codes with a meaning of their own to the program.
constexpr uint8_t kBell = 7;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kDelete = 127;  // what most terminals send for Backspace

// Scan codes of extended keys: those of the PC's enhanced keyboard, and
// kNone for a key it lacks (a mouse report, an unknown sequence, a modifier
// combination the PC has no code for).
namespace scan {
constexpr uint8_t kNone = 0;
constexpr uint8_t kAltEscape = 1;
constexpr uint8_t kCtrlAt = 3;  // Ctrl+2, the NUL character
constexpr uint8_t kAltBackspace = 14;
constexpr uint8_t kShiftTab = 15;
constexpr uint8_t kAltQ = 16;  // Alt+Q W E R T Y U I O P are 16 to 25
constexpr uint8_t kAltP = 25;
constexpr uint8_t kAltLeftBracket = 26;
constexpr uint8_t kAltRightBracket = 27;
constexpr uint8_t kAltEnter = 28;
constexpr uint8_t kAltA = 30;  // Alt+A S D F G H J K L are 30 to 38
constexpr uint8_t kAltL = 38;
constexpr uint8_t kAltSemicolon = 39;
constexpr uint8_t kAltQuote = 40;
constexpr uint8_t kAltBackquote = 41;
constexpr uint8_t kAltBackslash = 43;
constexpr uint8_t kAltZ = 44;  // Alt+Z X C V B N M are 44 to 50
constexpr uint8_t kAltM = 50;
constexpr uint8_t kAltComma = 51;
constexpr uint8_t kAltPeriod = 52;
constexpr uint8_t kAltSlash = 53;
constexpr uint8_t kAltPadStar = 55;
constexpr uint8_t kF1 = 59;  // F1 to F10 are 59 to 68
constexpr uint8_t kF10 = 68;
constexpr uint8_t kHome = 71;
constexpr uint8_t kUp = 72;
constexpr uint8_t kPageUp = 73;
constexpr uint8_t kAltPadMinus = 74;
constexpr uint8_t kLeft = 75;
constexpr uint8_t kCentre = 76;  // the keypad's 5
constexpr uint8_t kRight = 77;
constexpr uint8_t kAltPadPlus = 78;
constexpr uint8_t kEnd = 79;
constexpr uint8_t kDown = 80;
constexpr uint8_t kPageDown = 81;
constexpr uint8_t kInsert = 82;
constexpr uint8_t kDelete = 83;
constexpr uint8_t kShiftF1 = 84;  // Shift+F1 to F10 are 84 to 93
constexpr uint8_t kCtrlF1 = 94;   // Ctrl+F1 to F10 are 94 to 103
constexpr uint8_t kAltF1 = 104;   // Alt+F1 to F10 are 104 to 113
constexpr uint8_t kCtrlLeft = 115;
constexpr uint8_t kCtrlRight = 116;
constexpr uint8_t kCtrlEnd = 117;
constexpr uint8_t kCtrlPageDown = 118;
constexpr uint8_t kCtrlHome = 119;
constexpr uint8_t kAlt1 = 120;  // Alt+1 to 9 and Alt+0 are 120 to 129
constexpr uint8_t kAlt0 = 129;
constexpr uint8_t kAltMinus = 130;
constexpr uint8_t kAltEquals = 131;
constexpr uint8_t kCtrlPageUp = 132;
constexpr uint8_t kF11 = 133;
constexpr uint8_t kF12 = 134;
constexpr uint8_t kShiftF11 = 135;
constexpr uint8_t kShiftF12 = 136;
constexpr uint8_t kCtrlF11 = 137;
constexpr uint8_t kCtrlF12 = 138;
constexpr uint8_t kAltF11 = 139;
constexpr uint8_t kAltF12 = 140;
constexpr uint8_t kCtrlUp = 141;
constexpr uint8_t kCtrlPadMinus = 142;
constexpr uint8_t kCtrlCentre = 143;
constexpr uint8_t kCtrlPadPlus = 144;
constexpr uint8_t kCtrlDown = 145;
constexpr uint8_t kCtrlInsert = 146;
constexpr uint8_t kCtrlDelete = 147;
constexpr uint8_t kCtrlTab = 148;
constexpr uint8_t kCtrlPadSlash = 149;
constexpr uint8_t kCtrlPadStar = 150;
constexpr uint8_t kAltHome = 151;
constexpr uint8_t kAltUp = 152;
constexpr uint8_t kAltPageUp = 153;
constexpr uint8_t kAltLeft = 155;
constexpr uint8_t kAltRight = 157;
constexpr uint8_t kAltEnd = 159;
constexpr uint8_t kAltDown = 160;
constexpr uint8_t kAltPageDown = 161;
constexpr uint8_t kAltInsert = 162;
constexpr uint8_t kAltDelete = 163;
constexpr uint8_t kAltPadSlash = 164;
constexpr uint8_t kAltTab = 165;
constexpr uint8_t kAltPadEnter = 166;
}  // namespace scan

// A typed character that code page 437 cannot show: no PC key. The console
// refuses it with the bell and reads on; nothing else ever sees it.
constexpr Key kRefusedCharacter{0, 0xFF};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_KEY_CODES_H_
