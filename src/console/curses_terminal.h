// The real terminal: the program's 80x25 screen in the top-left corner of
// the terminal on standard input and output, drawn through ncursesw, and the
// keyboard in PC key codes.
//
// While it is open the terminal is in raw mode and the signals that end a
// session (SIGTERM, SIGHUP, SIGINT, SIGQUIT) and SIGWINCH are held back
// except while it waits for input; a waiting read or pause that gets an
// ending signal throws SessionEnded with status 128 + the signal, and one
// that finds the terminal gone throws SessionEnded with status 1.
#ifndef ZOBIRA_CONSOLE_CURSES_TERMINAL_H_
#define ZOBIRA_CONSOLE_CURSES_TERMINAL_H_

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "console/colour_scheme.h"
#include "console/screen.h"
#include "console/screen_painter.h"
#include "console/terminal.h"

struct screen;  // the curses screen

namespace zobira {

class CursesTerminal : public Terminal {
 public:
  // True when standard input and standard output are both terminals.
  static bool interactive();

  // Takes over the terminal. Throws std::runtime_error when curses cannot
  // use it (for example an unknown TERM). At most one may exist at a time.
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  // Gives the terminal back as it was found: its modes, the cursor and the
  // signals. The last screen shown stays on the terminal, in its colours,
  // with the shell's prompt after it: where curses drew on an alternate
  // screen it is printed again on the normal one. Safe to call more than
  // once.
  void restore();

  // Waits until `fd` can be written (or has no reader) the way every wait
  // here waits: a resize redraws the screen, an ending signal throws
  // SessionEnded, keys typed meanwhile stay queued.
  void wait_writable(int fd);

  void show(const Screen& screen) override;
  Key read_key() override;
  void sleep_ms(int ms) override;
  void bell() override;

 private:
  using Clock = std::chrono::steady_clock;

  void hold_signals();
  void release_signals();
  void set_up_colours();
  void set_up_glyphs();
  void set_up_painter();
  void wait_for_input(Clock::duration timeout, bool forever);
  void handle_signals();
  bool read_input();
  void take(int status, uint32_t ch);
  void resized();
  void redraw();
  void draw();
  void paint();
  void send(std::string_view bytes);
  void put_cell(int x, int y, Cell cell);
  void reprint(int first) const;

  ::screen* curses_ = nullptr;
  bool open_ = false;
  bool utf8_ = false;
  bool alternate_screen_ = false;
  bool too_small_ = false;
  bool shown_ = false;        // a screen has been shown
  bool drawn_valid_ = false;  // drawn_ is what curses holds
  int empty_wakeups_ = 0;     // readable input that gave no key, in a row
  Screen model_;              // the last screen shown
  Screen drawn_;              // what was last put into curses
  // Draws the screen where the terminal's codes allow it, with fewer bytes
  // than curses; curses then only clears the terminal for it and shows the
  // size message.
  std::optional<ScreenPainter> painter_;
  bool cleared_ = false;  // curses has cleared the terminal for the painter
  ColourScheme colours_{0, 0};
  std::array<uint32_t, 256> glyphs_{};    // character for each byte
  std::array<bool, 256> line_drawing_{};  // glyph is from the line-drawing set
  std::deque<Key> keys_;
  sigset_t held_signals_{};  // mask while not waiting
  sigset_t wait_signals_{};  // mask while waiting
  sigset_t saved_mask_{};
  struct sigaction saved_actions_[5]{};
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_CURSES_TERMINAL_H_
