// The real terminal: the program's 80x25 screen in the top-left corner of
// the terminal on standard input and output, and the keyboard in PC key
// codes. Curses sets the terminal up, gives it back and shows the size
// message; the screen painter draws the screen; the keyboard reads the
// keys. Every wait is one of `Waiting`'s, so a waiting read or pause that
// gets an ending signal throws SessionEnded with status 128 + the signal,
// and one that finds the terminal gone throws SessionEnded with status 1.
//
// Keys are read from the terminal only when one is wanted, so that keys
// typed during a pause wait in the system's terminal queue: for the next
// key read, or after the last pause for whatever reads the terminal next
// (the shell). The program's own queue of keys read and not yet wanted
// holds at most kMostKeys.
//
// While the terminal is too small for the screen, and while the process is
// stopped, the program stands still: pauses do not run down, and keys
// typed while the size message shows are dropped, as no one could see what
// they would answer. A stop gives the terminal back as it was found, with
// the keys typed for the program taken out of its queue first; going on
// takes it again and paints the whole screen anew.
#ifndef ZOBIRA_TERMINAL_CURSES_TERMINAL_H_
#define ZOBIRA_TERMINAL_CURSES_TERMINAL_H_

#include <chrono>
#include <deque>
#include <optional>
#include <string_view>

#include "console/screen.h"
#include "console/terminal.h"
#include "posix/waiting.h"
#include "terminal/keyboard.h"
#include "terminal/screen_painter.h"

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

  // The most keys read and not yet wanted (8 KB; a few more where the last
  // byte read completes several keys). Keys are read only when none is
  // queued, or before a stop or the size message, so the queue holds at
  // most one read of the terminal; nothing needs more, since what is typed
  // beyond it waits in the system's terminal queue, which holds back
  // whoever sends it, and is read as the run asks for keys.
  static constexpr size_t kMostKeys = Keyboard::kMostRead;

  void take_input();
  void take_typed();
  void resized();
  void stopping();
  void continued();
  void redraw();
  void send(std::string_view bytes);
  void stand_still();
  void go_on();
  Clock::time_point running_time() const;

  Waiting& waiting_;
  ::screen* curses_ = nullptr;
  bool open_ = false;
  bool alternate_screen_ = false;
  bool too_small_ = false;
  bool stopped_ = false;
  bool shown_ = false;    // a screen has been shown
  bool painted_ = false;  // the painter has drawn since curses last did
  Screen model_;          // the last screen shown
  std::optional<ScreenPainter> painter_;
  std::optional<Keyboard> keyboard_;
  std::deque<Key> keys_;
  // The program's own time, which stands still while the program does.
  int standing_still_ = 0;
  Clock::time_point still_since_{};
  Clock::duration stood_still_{};
};

}  // namespace zobira

#endif  // ZOBIRA_TERMINAL_CURSES_TERMINAL_H_
