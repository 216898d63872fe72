// The real terminal: the program's 80x25 screen in the top-left corner of
// the terminal on standard input and output, and the keyboard in PC key
// codes. Curses sets the terminal up and gives it back, reads the keys and
// shows the size message; the screen painter draws the screen. Every wait
// is one of `Waiting`'s, so a waiting read or pause that gets an ending
// signal throws SessionEnded with status 128 + the signal, and one that
// finds the terminal gone throws SessionEnded with status 1.
#ifndef ZOBIRA_CONSOLE_CURSES_TERMINAL_H_
#define ZOBIRA_CONSOLE_CURSES_TERMINAL_H_

#include <chrono>
#include <deque>
#include <optional>
#include <string_view>

#include "console/screen.h"
#include "console/screen_painter.h"
#include "console/terminal.h"
#include "console/waiting.h"

struct screen;  // the curses screen

namespace zobira {

class CursesTerminal : public Terminal {
 public:
  // True when standard input and standard output are both terminals.
  static bool interactive();

  // Takes over the terminal; `waiting` must outlive it. Throws
  // std::runtime_error when the terminal cannot show the screen (for
  // example an unknown TERM). At most one may exist at a time.
  explicit CursesTerminal(Waiting& waiting);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  // Gives the terminal back as it was found. The last screen shown stays on
  // the terminal, in its colours, with the shell's prompt after it: where
  // curses drew on an alternate screen it is printed again on the normal
  // one. Safe to call more than once.
  void restore();

  void show(const Screen& screen) override;
  Key read_key() override;
  void sleep_ms(int ms) override;
  void bell() override;

 private:
  using Clock = Waiting::Clock;

  void wait_for_input(std::optional<Clock::time_point> deadline);
  bool read_input();
  void resized();
  void redraw();
  void send(std::string_view bytes);

  Waiting& waiting_;
  ::screen* curses_ = nullptr;
  bool open_ = false;
  bool alternate_screen_ = false;
  bool too_small_ = false;
  bool shown_ = false;     // a screen has been shown
  bool painted_ = false;   // the painter has drawn since curses last did
  int empty_wakeups_ = 0;  // readable input that gave no key, in a row
  Screen model_;           // the last screen shown
  std::optional<ScreenPainter> painter_;
  std::deque<Key> keys_;
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_CURSES_TERMINAL_H_
