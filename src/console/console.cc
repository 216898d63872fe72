/*
 * Keeps the screen in memory and does all drawing there; the terminal is handed the whole screen
 * to show. Text goes through put, which acts on control codes and passes other bytes to put_glyph.
 * Drawing marks the screen dirty, and getch and delay present it before they wait, so code that
 * draws and then does not wait has to call present itself, as zobira_run does at its end.
 */
#include "console/console.h"

#include <algorithm>
#include <cstdarg>

namespace zobira {

Console::Console(Terminal& terminal) : terminal_(terminal) {}

void Console::gotoxy(int x, int y) {
  if (x < 1 || x > kColumns || y < 1 || y > kRows) return;
  screen_.cursor_x = x;
  screen_.cursor_y = y;
  dirty_ = true;
}

void Console::textcolor(int color) {
  attr_ = static_cast<uint8_t>((attr_ & 0xF0) | (color & 0x0F));
}

void Console::textbackground(int color) {
  // The mask 0x8F keeps the blink bit as well as the foreground: 0x9E with background 2 becomes
  // 0xAE.
  attr_ = static_cast<uint8_t>((attr_ & 0x8F) | ((color & 0x07) << 4));
}

void Console::textattr(uint8_t attr) { attr_ = attr; }

void Console::clrscr() {
  screen_.cells.fill(Cell{' ', attr_});
  screen_.cursor_x = 1;
  screen_.cursor_y = 1;
  dirty_ = true;
}

void Console::clreol() {
  for (int x = screen_.cursor_x; x <= kColumns; ++x) screen_.at(x, screen_.cursor_y) = {' ', attr_};
  dirty_ = true;
}

void Console::cprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      put(static_cast<uint8_t>(*p));
      continue;
    }
    const char conversion = *++p;
    if (conversion == 's') {
      for (const char* s = va_arg(args, const char*); *s != '\0'; ++s)
        put(static_cast<uint8_t>(*s));
    } else if (conversion == 'c') {
      put(static_cast<uint8_t>(va_arg(args, int)));
    } else if (conversion == '%') {
      put('%');
    } else {
      // A lone "%" at the end of the format has to stop here, or the loop's ++p would step past
      // the zero byte.
      if (conversion == '\0') break;
      put('%');
      put(static_cast<uint8_t>(conversion));
    }
  }
  va_end(args);
}

void Console::write_glyphs(std::string_view text) {
  for (const char ch : text) put_glyph(static_cast<uint8_t>(ch));
}

char* Console::cgets(char* buffer) {
  // Read as unsigned, so sizes from 128 up work where char is signed. A size of 0 gives -1, and no
  // character passes the count test below.
  const int limit = static_cast<uint8_t>(buffer[0]) - 1;  // characters kept at most
  buffer[1] = 0;
  for (;;) {
    const int key = getch();
    if (key == 0) {
      // This second getch must run for every extended key, or its scan code would be read as the
      // next typed character.
      if (getch() == scan::kLeft) erase_last(buffer);
    } else if (key == kBackspace) {
      erase_last(buffer);
    } else if (key == kEnter) {
      break;
    } else if (static_cast<uint8_t>(buffer[1]) < limit) {
      const int count = static_cast<uint8_t>(buffer[1]);
      buffer[2 + count] = static_cast<char>(key);
      buffer[1] = static_cast<char>(count + 1);
      put_glyph(static_cast<uint8_t>(key));
    }
  }
  buffer[2 + static_cast<uint8_t>(buffer[1])] = '\0';
  return buffer + 2;
}

void Console::erase_last(char* buffer) {
  if (buffer[1] == 0) return;
  buffer[1] = static_cast<char>(buffer[1] - 1);
  // Steps back, overwrites the glyph with a blank, which moves the cursor on again, and steps back
  // once more.
  put(kBackspace);
  put(' ');
  put(kBackspace);
}

int Console::getch() {
  // The second half of an extended key comes back at once, without showing the screen or running
  // the hook.
  if (pending_scan_ >= 0) {
    const int code = pending_scan_;
    pending_scan_ = -1;
    return code;
  }
  prepare_to_wait();
  Key key = terminal_.read_key();
  while (key == kRefusedCharacter) {
    terminal_.bell();
    key = terminal_.read_key();
  }
  if (key.extended()) pending_scan_ = key.scan;
  return key.code;
}

void Console::delay(int ms) {
  prepare_to_wait();
  terminal_.sleep_ms(ms);
}

void Console::prepare_to_wait() {
  present();
  if (before_wait_) before_wait_();
}

void Console::standard_output(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    // A line feed alone keeps the column, so the carriage return goes out first.
    if (*p == '\n') put('\r', true);
    put(static_cast<uint8_t>(*p), true);
  }
}

void Console::present() {
  if (!dirty_) return;
  terminal_.show(screen_);
  dirty_ = false;
}

void Console::put(uint8_t ch, bool keep_attr) {
  dirty_ = true;
  switch (ch) {
    case kLineFeed:
      next_row();
      return;
    case '\r':
      screen_.cursor_x = 1;
      return;
    case kBackspace:
      screen_.cursor_x = std::max(1, screen_.cursor_x - 1);
      return;
    case kBell:
      terminal_.bell();
      return;
  }
  put_glyph(ch, keep_attr);
}

// Shows the glyph of `ch` at the cursor and moves it on, to the next row
// after column 80.
void Console::put_glyph(uint8_t ch, bool keep_attr) {
  dirty_ = true;
  Cell& cell = screen_.at(screen_.cursor_x, screen_.cursor_y);
  cell.ch = ch;
  if (!keep_attr) cell.attr = attr_;
  // The wrap comes as soon as column 80 is written, so a glyph in the last cell of row 25 scrolls
  // the screen at once.
  if (++screen_.cursor_x > kColumns) {
    screen_.cursor_x = 1;
    next_row();
  }
}

// Moves the cursor down a row, scrolling the screen up one row past row 25;
// the new bottom row is blank in the current attribute.
void Console::next_row() {
  if (screen_.cursor_y < kRows) {
    ++screen_.cursor_y;
    return;
  }
  // The ranges overlap, which std::copy allows because the target starts before the source. The
  // cursor stays on row 25.
  std::copy(screen_.cells.begin() + kColumns, screen_.cells.end(), screen_.cells.begin());
  std::fill(screen_.cells.end() - kColumns, screen_.cells.end(), Cell{' ', attr_});
}

}  // namespace zobira
