// The 80x25 text screen that the console draws on: cells of (code page 437
// byte, attribute) and a cursor. Terminals only show it; the console alone
// changes it.
#ifndef ZOBIRA_CONSOLE_SCREEN_H_
#define ZOBIRA_CONSOLE_SCREEN_H_

#include <array>
#include <cstdint>
#include <string>

namespace zobira {

constexpr int kColumns = 80;
constexpr int kRows = 25;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

struct Screen {
  std::array<Cell, kColumns * kRows> cells{};
  int cursor_x = 1;  // 1 to 80
  int cursor_y = 1;  // 1 to 25

  // Column and row are 1-based; the caller keeps them on the screen.
  Cell& at(int x, int y) { return cells[(y - 1) * kColumns + (x - 1)]; }
  const Cell& at(int x, int y) const { return cells[(y - 1) * kColumns + (x - 1)]; }

  // The 80 code page 437 bytes of a row.
  std::string row_bytes(int y) const;
  // The same without its trailing spaces: what a person reads on the row.
  std::string row_text(int y) const;

  bool operator==(const Screen&) const = default;
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_SCREEN_H_
