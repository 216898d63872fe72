// Keys as the PC keyboard gives them: a character code 1 to 255, or an
// extended key (code 0) with its scan code. Every terminal turns what it
// reads into these, once, at its edge.
#ifndef ZOBIRA_CONSOLE_KEYS_H_
#define ZOBIRA_CONSOLE_KEYS_H_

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

// Scan codes of extended keys.
namespace scan {
constexpr uint8_t kF1 = 59;  // F1 to F10 are 59 to 68
constexpr uint8_t kF10 = 68;
constexpr uint8_t kHome = 71;
constexpr uint8_t kUp = 72;
constexpr uint8_t kPageUp = 73;
constexpr uint8_t kLeft = 75;
constexpr uint8_t kRight = 77;
constexpr uint8_t kEnd = 79;
constexpr uint8_t kDown = 80;
constexpr uint8_t kPageDown = 81;
constexpr uint8_t kInsert = 82;
constexpr uint8_t kDelete = 83;
constexpr uint8_t kF11 = 133;
constexpr uint8_t kF12 = 134;
}  // namespace scan

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_KEYS_H_
