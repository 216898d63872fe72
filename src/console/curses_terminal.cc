// The only file that talks to curses.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include "console/curses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "console/colour_scheme.h"
#include "console/pc_keys.h"
#include "console/terminfo.h"

namespace zobira {
namespace {

constexpr int kEscapeDelayMs = 25;  // how long a lone ESC waits for the rest of a sequence
constexpr int kLostTerminal = 1;    // exit status when the terminal has gone away
constexpr int kEmptyWakeupLimit = 20;
constexpr std::string_view kTooSmall = "Please make the terminal at least 80 columns by 25 rows";

struct FunctionKey {
  int curses;
  Key key;
};

constexpr FunctionKey kFunctionKeys[] = {
    {KEY_ENTER, {kEnter, 0}},        {KEY_BACKSPACE, {kBackspace, 0}},
    {KEY_LEFT, {0, scan::kLeft}},    {KEY_RIGHT, {0, scan::kRight}},
    {KEY_UP, {0, scan::kUp}},        {KEY_DOWN, {0, scan::kDown}},
    {KEY_HOME, {0, scan::kHome}},    {KEY_END, {0, scan::kEnd}},
    {KEY_PPAGE, {0, scan::kPageUp}}, {KEY_NPAGE, {0, scan::kPageDown}},
    {KEY_IC, {0, scan::kInsert}},    {KEY_DC, {0, scan::kDelete}},
    {KEY_F(11), {0, scan::kF11}},    {KEY_F(12), {0, scan::kF12}},
};

std::optional<Key> key_for_function_key(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(10)) {
    return Key{0, static_cast<uint8_t>(scan::kF1 + code - KEY_F(1))};
  }
  for (const FunctionKey& entry : kFunctionKeys) {
    if (entry.curses == code) return entry.key;
  }
  return std::nullopt;
}

bool too_small() { return LINES < kRows || COLS < kColumns; }

}  // namespace

bool CursesTerminal::interactive() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

CursesTerminal::CursesTerminal(Waiting& waiting) : waiting_(waiting) {
  if (!interactive()) throw std::runtime_error("needs an interactive terminal");
  std::setlocale(LC_CTYPE, "");
  curses_ = newterm(nullptr, stdout, stdin);
  const char* type = std::getenv("TERM");
  if (curses_ == nullptr) {
    throw std::runtime_error(type == nullptr
                                 ? std::string("TERM is not set")
                                 : "can't use the terminal type '" + std::string(type) + "'");
  }
  TerminalCodes codes = terminal_codes();
  if (codes.move.empty()) {
    endwin();
    delscreen(curses_);
    throw std::runtime_error("the terminal type '" + std::string(type ? type : "") +
                             "' can't move the cursor");
  }
  open_ = true;
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  const char* enter_alternate = tigetstr("smcup");
  alternate_screen_ = enter_alternate != nullptr &&
                      enter_alternate != reinterpret_cast<const char*>(-1) &&
                      *enter_alternate != '\0';
  const bool utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  painter_.emplace(std::move(codes), terminal_glyphs(utf8), ColourScheme(terminal_colours()), COLS,
                   LINES);
  waiting_.on_resize([this] { resized(); });
  too_small_ = too_small();
  redraw();
}

CursesTerminal::~CursesTerminal() { restore(); }

void CursesTerminal::restore() {
  if (!open_) return;
  open_ = false;
  waiting_.on_resize(nullptr);
  // Curses takes the terminal back where it left it: at the top left, in
  // the normal colours.
  if (painted_) send(painter_->hand_back());
  endwin();
  // Curses leaves the alternate screen for the one the shell drew on, or,
  // without one, blanks the bottom row and leaves the cursor there.
  if (shown_ && alternate_screen_) {
    send(painter_->print_back(model_, 1, kRows));
  } else if (shown_ && !too_small_ && LINES == kRows) {
    send(painter_->print_back(model_, kRows, kRows));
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
  while (keys_.empty()) wait_for_input(std::nullopt);
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void CursesTerminal::sleep_ms(int ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < deadline) wait_for_input(deadline);
}

void CursesTerminal::bell() { beep(); }

// Sleeps until input arrives, the deadline passes, the terminal is resized
// or a signal ends the session, and takes what came.
void CursesTerminal::wait_for_input(std::optional<Clock::time_point> deadline) {
  const short events = waiting_.wait(STDIN_FILENO, POLLIN, deadline);
  if (events == 0) return;
  const bool hung_up = (events & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  if (read_input()) {
    empty_wakeups_ = 0;
  } else if (hung_up || ++empty_wakeups_ > kEmptyWakeupLimit) {
    throw SessionEnded(kLostTerminal, "the terminal has gone away");
  }
}

// Takes every key curses can give without waiting; true if there was any.
bool CursesTerminal::read_input() {
  bool any = false;
  for (;;) {
    wint_t ch = 0;
    const int status = wget_wch(stdscr, &ch);
    if (status == ERR) return any;
    any = true;
    const std::optional<Key> key =
        status == KEY_CODE_YES ? key_for_function_key(static_cast<int>(ch)) : key_for_character(ch);
    if (key) keys_.push_back(*key);
  }
}

void CursesTerminal::resized() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  too_small_ = too_small();
  painter_->set_size(COLS, LINES);
  clearok(curscr, TRUE);
  redraw();
}

// Has curses clear the terminal, with the size message on it while the
// terminal is too small for the screen, and then paints the screen again.
void CursesTerminal::redraw() {
  if (painted_) send(painter_->hand_back());
  painted_ = false;
  werase(stdscr);
  if (too_small_) {
    const int length = static_cast<int>(kTooSmall.size());
    mvwaddnstr(stdscr, LINES / 2, std::max(0, (COLS - length) / 2), kTooSmall.data(), COLS);
  }
  wmove(stdscr, 0, 0);  // where the painter hands the cursor back
  wrefresh(stdscr);
  painter_->forget();
  if (shown_ && !too_small_) show(model_);
}

// Writes `bytes` to the terminal now; a terminal that has gone is noticed
// by the next wait for input.
void CursesTerminal::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace zobira
