// The terminal set up, drawn on and given back through curses. This file and
// terminfo.cc, which looks up what the terminal can do, are the only ones
// that include curses.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include "terminal/curses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "posix/posix_files.h"
#include "terminal/colour_scheme.h"
#include "terminal/size_message.h"
#include "terminal/terminfo.h"

namespace zobira {
namespace {

bool too_small() { return LINES < kRows || COLS < kColumns; }

}  // namespace

bool CursesTerminal::interactive() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

CursesTerminal::CursesTerminal(Waiting& waiting) : waiting_(waiting) {
  if (!interactive()) throw std::runtime_error("needs an interactive terminal");
  std::setlocale(LC_CTYPE, "");
  check_terminal_type(std::getenv("TERM"));
  errno = 0;
  curses_ = newterm(nullptr, stdout, stdin);
  if (curses_ == nullptr) {
    if (errno == ENOMEM) throw std::bad_alloc();
    throw std::runtime_error("can't set up the terminal");
  }
  TerminalCodes codes = terminal_codes();
  open_ = true;
  raw();
  noecho();
  nonl();
  // The keypad's strings (as terminfo gives them) are sent, and the keys
  // read by the keyboard, never by curses, which must not look for typed
  // keys while it draws.
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  typeahead(-1);
  keyboard_.emplace(STDIN_FILENO, waiting_, terminal_key_strings());
  keyboard_->count_typed_ahead();
  alternate_screen_ = terminal_has_alternate_screen();
  const bool utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  painter_.emplace(std::move(codes), terminal_glyphs(utf8), ColourScheme(terminal_colours()), COLS,
                   LINES);
  waiting_.on_resize([this] { resized(); });
  waiting_.on_stop([this] { stopping(); });
  waiting_.on_continue([this] { continued(); });
  too_small_ = too_small();
  if (too_small_) stand_still();
  redraw();
}

CursesTerminal::~CursesTerminal() { restore(); }

void CursesTerminal::restore() {
  if (!open_) return;
  open_ = false;
  waiting_.on_resize(nullptr);
  waiting_.on_stop(nullptr);
  waiting_.on_continue(nullptr);
  // Curses takes the terminal back where it left it: at the top left, in
  // the normal colours.
  if (painted_) send(painter_->hand_back());
  endwin();
  // Curses leaves the alternate screen for the one the shell drew on, or,
  // without one, blanks the bottom row and leaves the cursor there, the
  // screen above still on the terminal.
  if (shown_ && alternate_screen_) {
    send(painter_->print_back(model_, 1));
  } else if (shown_ && !too_small_ && LINES == kRows) {
    send(painter_->leave_in_place(model_));
  }
  delscreen(curses_);
  curses_ = nullptr;
}

void CursesTerminal::show(const Screen& screen) {
  model_ = screen;
  shown_ = true;
  if (too_small_) return;
  painted_ = true;
  send(painter_->paint(model_));
}

Key CursesTerminal::read_key() {
  while (keys_.empty()) take_input();
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

// Waits for `ms` milliseconds of the program's own time. The keys typed
// meanwhile are left in the terminal's queue, read by the next read_key()
// or, after the last pause, by whatever reads the terminal next; only
// those typed while the size message shows are read, to be dropped.
void CursesTerminal::sleep_ms(int ms) {
  const Clock::time_point end = running_time() + std::chrono::milliseconds(ms);
  for (Clock::duration left = end - running_time(); left > Clock::duration::zero();
       left = end - running_time()) {
    if (!too_small_) {
      keyboard_->pause(Clock::now() + left);
    } else if (keyboard_->pause(std::nullopt, true) && too_small_) {
      keyboard_->take_sent(Keyboard::kMostRead);
    }
  }
}

void CursesTerminal::bell() { beep(); }

// Sleeps until keys come, the terminal is resized, the process stops or a
// signal ends the session, and keeps the keys that came while the screen
// could be seen. Called with no key queued, it reads at most kMostKeys.
void CursesTerminal::take_input() {
  const std::vector<Key> keys = keyboard_->wait(std::nullopt, kMostKeys);
  if (!too_small_) keys_.insert(keys_.end(), keys.begin(), keys.end());
}

// Takes into the queue what was typed while the screen could be seen and
// is still waiting in the terminal's, before the terminal goes to the shell
// or the size message takes the screen's place.
void CursesTerminal::take_typed() {
  if (too_small_ || keys_.size() >= kMostKeys) return;
  const std::vector<Key> keys = keyboard_->take_sent(kMostKeys - keys_.size());
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void CursesTerminal::resized() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  const bool small = too_small();
  if (small && !too_small_) take_typed();
  if (small != too_small_) small ? stand_still() : go_on();
  too_small_ = small;
  painter_->set_size(COLS, LINES);
  clearok(curscr, TRUE);
  redraw();
}

// Leaves the terminal as it was found (its modes, the cursor, the normal
// screen) for the shell while the process is stopped.
void CursesTerminal::stopping() {
  take_typed();
  if (painted_) send(painter_->hand_back());
  painted_ = false;
  endwin();
  stopped_ = true;
  stand_still();
}

// Takes the terminal again after a stop, or after a continue with no stop
// of ours before it, and paints it whole: whoever had the terminal
// meanwhile may have drawn anything on it.
void CursesTerminal::continued() {
  if (stopped_) go_on();
  stopped_ = false;
  resized();
}

// Has curses clear the terminal, with the size message on it while the
// terminal is too small for the screen, and then paints the screen again.
void CursesTerminal::redraw() {
  if (painted_) send(painter_->hand_back());
  painted_ = false;
  werase(stdscr);
  if (too_small_) {
    const std::vector<std::string> rows = size_message(COLS, LINES);
    const int top = std::max(0, (LINES - static_cast<int>(rows.size())) / 2);
    for (size_t i = 0; i < rows.size(); ++i) {
      const int length = static_cast<int>(rows[i].size());
      mvwaddnstr(stdscr, top + static_cast<int>(i), std::max(0, (COLS - length) / 2),
                 rows[i].c_str(), COLS);
    }
  }
  wmove(stdscr, 0, 0);  // where the painter hands the cursor back
  wrefresh(stdscr);
  painter_->forget();
  if (shown_ && !too_small_) show(model_);
}

// Writes `bytes` to the terminal now; a terminal that has gone is noticed
// by the next wait for input.
void CursesTerminal::send(std::string_view bytes) { (void)write_all(STDOUT_FILENO, bytes); }

void CursesTerminal::stand_still() {
  if (standing_still_++ == 0) still_since_ = Clock::now();
}

void CursesTerminal::go_on() {
  if (--standing_still_ == 0) stood_still_ += Clock::now() - still_since_;
}

CursesTerminal::Clock::time_point CursesTerminal::running_time() const {
  const Clock::time_point now = Clock::now();
  return now - stood_still_ - (standing_still_ > 0 ? now - still_since_ : Clock::duration::zero());
}

}  // namespace zobira
