// The text console every phase draws through: an 80x25 screen with a cursor
// and a current attribute (background * 16 + foreground), formatted output,
// line input and key reads. The console keeps all the text semantics and
// shows its screen on the terminal before every wait, so that what a person
// sees is up to date whenever the program stops for a key or a pause.
#ifndef ZOBIRA_CONSOLE_CONSOLE_H_
#define ZOBIRA_CONSOLE_CONSOLE_H_

#include <cstdint>
#include <functional>
#include <string_view>

#include "console/colours.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace zobira {

class Console {
 public:
  // `terminal` must outlive the console. The screen starts blank in black
  // and light grey; the phases set their own attribute before they write.
  explicit Console(Terminal& terminal);

  // Moves the cursor; a position off the screen is ignored.
  void gotoxy(int x, int y);
  // Sets the foreground (0-15) and keeps the background.
  void textcolor(int color);
  // Sets the background (0-7) and keeps the foreground.
  void textbackground(int color);
  void textattr(uint8_t attr);
  // Blanks the screen in the current attribute; cursor to column 1, row 1.
  void clrscr();
  // Blanks from the cursor to the end of its row; the cursor stays.
  void clreol();
  // Writes at the cursor in the current attribute. Knows "%s", "%c" and
  // "%%"; "\n" moves one row down, "\r" to column 1, code 8 one column left
  // (not past column 1), code 7 rings the bell, every other byte shows its
  // glyph. Text wraps after column 80 and scrolls the screen past row 25.
  void cprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Writes `text` at the cursor in the current attribute, every byte as its
  // glyph: control codes show (a line feed as ◙, a bell as •) and none moves
  // the cursor or rings. Typed text is shown this way, wherever it goes.
  void write_glyphs(std::string_view text);
  // Line input. buffer[0] holds the size n; up to n - 1 characters are kept
  // and echoed as glyphs, Backspace and Left arrow erase, Enter ends. The count goes
  // to buffer[1], the text from buffer[2] on, ended by a zero byte; the
  // buffer must hold n + 2 bytes, and 3 at least (n = 0 keeps no character
  // but still ends the text with a zero byte). Returns the text.
  char* cgets(char* buffer);
  // Waits for a key, without echo. A key with no character gives 0, and its
  // scan code on the next call. A typed character that code page 437 lacks
  // rings the bell and is no key.
  int getch();
  // Pauses; keys typed meanwhile stay queued for the next read.
  void delay(int ms);

  // Standard output as a text stream shown at the cursor: "\n" goes out as
  // CR LF and the characters take the attribute already in their cells.
  void standard_output(const char* text);

  // Shows the screen on the terminal if it changed since it was last shown.
  void present();
  // Runs `hook` before every wait, once the screen is shown: whatever must
  // not wait for the person (the printer's bytes) goes on then.
  void before_each_wait(std::function<void()> hook) { before_wait_ = std::move(hook); }

  const Screen& screen() const { return screen_; }
  uint8_t attribute() const { return attr_; }
  int wherex() const { return screen_.cursor_x; }
  int wherey() const { return screen_.cursor_y; }

 private:
  // One byte of character output; `keep_attr` leaves the cell's attribute.
  void put(uint8_t ch, bool keep_attr = false);
  void put_glyph(uint8_t ch, bool keep_attr = false);
  void next_row();
  void erase_last(char* buffer);
  void prepare_to_wait();

  Terminal& terminal_;
  Screen screen_;
  uint8_t attr_ = 0x07;
  int pending_scan_ = -1;  // second code of an extended key, not yet read
  bool dirty_ = true;
  std::function<void()> before_wait_;
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_CONSOLE_H_
