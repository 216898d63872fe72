// The only file that talks to curses. Everything the program shows goes
// through show(), which sends only the cells that changed since the last
// call, in one write: worked out by the screen painter from the terminal's
// codes, or on terminals the painter cannot serve by one update of curses.
// Every wait sleeps in ppoll() on standard input, the only place where the
// held-back signals get through.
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
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace zobira {
namespace {

constexpr int kHandledSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH};
constexpr int kEscapeDelayMs = 25;  // how long a lone ESC waits for the rest of a sequence
constexpr int kLostTerminal = 1;    // exit status when the terminal has gone away
constexpr int kEmptyWakeupLimit = 20;
constexpr std::string_view kTooSmall = "Please make the terminal at least 80 columns by 25 rows";

volatile std::sig_atomic_t g_ending_signal = 0;
volatile std::sig_atomic_t g_resized = 0;

extern "C" void note_signal(int signal) {
  if (signal == SIGWINCH) {
    g_resized = 1;
  } else {
    g_ending_signal = signal;
  }
}

struct FunctionKey {
  int curses;
  Key key;
};

constexpr FunctionKey kFunctionKeys[] = {
    {KEY_ENTER, {13, 0}},
    {KEY_BACKSPACE, {8, 0}},
    {KEY_LEFT, {0, scan::kLeft}},
    {KEY_RIGHT, {0, scan::kRight}},
    {KEY_UP, {0, scan::kUp}},
    {KEY_DOWN, {0, scan::kDown}},
    {KEY_HOME, {0, scan::kHome}},
    {KEY_END, {0, scan::kEnd}},
    {KEY_PPAGE, {0, scan::kPageUp}},
    {KEY_NPAGE, {0, scan::kPageDown}},
    {KEY_IC, {0, scan::kInsert}},
    {KEY_DC, {0, scan::kDelete}},
    {KEY_F(11), {0, scan::kF11}},
    {KEY_F(12), {0, scan::kF12}},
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

// The line-drawing set's character for a glyph, by its VT100 letter, in
// the order of LineGlyph.
constexpr std::string_view kLineDrawingLetters = " qxlkmjtuwvn0afg~,+-.yz{}`";
static_assert(kLineDrawingLetters.size() == static_cast<size_t>(LineGlyph::kDiamond) + 1);

chtype line_drawing_character(LineGlyph glyph) {
  return NCURSES_ACS(kLineDrawingLetters[static_cast<size_t>(glyph)]);
}

// A terminfo string capability, or nullptr where the terminal has none.
const char* capability(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// A capability's text without the padding marks of old terminals ("$<5>"):
// nothing here needs the delay.
std::string without_padding(const char* sequence) {
  std::string text;
  for (const char* p = sequence; p != nullptr && *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<' && std::strchr(p, '>') != nullptr) {
      p = std::strchr(p, '>');
    } else {
      text += *p;
    }
  }
  return text;
}

bool has_flag(const char* name) { return tigetflag(name) > 0; }

// The codes the screen painter uses, by their terminfo names.
struct CodeName {
  std::string TerminalCodes::*code;
  const char* name;
};

const CodeName kCodeNames[] = {
    {&TerminalCodes::move, "cup"},
    {&TerminalCodes::home, "home"},
    {&TerminalCodes::column, "hpa"},
    {&TerminalCodes::row, "vpa"},
    {&TerminalCodes::right, "cuf"},
    {&TerminalCodes::left_one, "cub1"},
    {&TerminalCodes::down_one, "cud1"},  // a line feed goes straight down: curses leaves out nl
    {&TerminalCodes::carriage_return, "cr"},
    {&TerminalCodes::erase_line, "el"},
    {&TerminalCodes::normal, "sgr0"},
    {&TerminalCodes::foreground, "setaf"},
    {&TerminalCodes::background, "setab"},
    {&TerminalCodes::bold, "bold"},
    {&TerminalCodes::blink, "blink"},
    {&TerminalCodes::line_drawing_on, "smacs"},
    {&TerminalCodes::line_drawing_off, "rmacs"},
};

TerminalCodes terminal_codes() {
  TerminalCodes codes;
  codes.fill = [](const std::string& code, int first, int second) {
    return without_padding(tiparm(code.c_str(), first, second));
  };
  for (const CodeName& entry : kCodeNames)
    codes.*entry.code = without_padding(capability(entry.name));
  codes.erases_in_colour = has_flag("bce");
  if (tigetnum("it") == 8) codes.tab = without_padding(capability("ht"));
  return codes;
}

// Sends a capability through stdio, in order with the text around it.
void emit(const char* sequence) { std::fputs(without_padding(sequence).c_str(), stdout); }

// Writes text in colours straight to standard output, outside curses.
class TextWriter {
 public:
  void set_look(const CursesLook& look) const {
    emit(reset_);
    if (look.fg >= 0 && foreground_ != nullptr && background_ != nullptr) {
      emit(tiparm(foreground_, look.fg));
      emit(tiparm(background_, look.bg));
    }
    if (look.bold) emit(bold_);
    if (look.blink) emit(blink_);
  }

  void put(uint32_t glyph, bool line_drawing) const {
    if (line_drawing) {
      emit(line_drawing_on_);
      std::putchar(static_cast<int>(glyph));
      emit(line_drawing_off_);
      return;
    }
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state);
    if (length != static_cast<size_t>(-1)) std::fwrite(bytes, 1, length, stdout);
  }

  void end_row() const {
    emit(reset_);
    std::fputs("\r\n", stdout);
  }

 private:
  const char* reset_ = capability("sgr0");
  const char* foreground_ = capability("setaf");
  const char* background_ = capability("setab");
  const char* bold_ = capability("bold");
  const char* blink_ = capability("blink");
  const char* line_drawing_on_ = capability("smacs");
  const char* line_drawing_off_ = capability("rmacs");
};

}  // namespace

bool CursesTerminal::interactive() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

CursesTerminal::CursesTerminal() {
  if (!interactive()) throw std::runtime_error("needs an interactive terminal");
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  hold_signals();
  curses_ = newterm(nullptr, stdout, stdin);
  if (curses_ == nullptr) {
    release_signals();
    const char* type = std::getenv("TERM");
    throw std::runtime_error(type == nullptr
                                 ? std::string("TERM is not set")
                                 : "can't use the terminal type '" + std::string(type) + "'");
  }
  open_ = true;
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  const char* enter_alternate = capability("smcup");
  alternate_screen_ = enter_alternate != nullptr && *enter_alternate != '\0';
  set_up_colours();
  set_up_glyphs();
  set_up_painter();
  too_small_ = LINES < kRows || COLS < kColumns;
  if (too_small_) redraw();
}

CursesTerminal::~CursesTerminal() { restore(); }

void CursesTerminal::hold_signals() {
  g_ending_signal = 0;
  g_resized = 0;
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a signal must end the wait it interrupts
  sigemptyset(&held_signals_);
  for (size_t i = 0; i < std::size(kHandledSignals); ++i) {
    const int signal = kHandledSignals[i];
    sigaction(signal, &action, &saved_actions_[i]);
    // A signal the caller chose to ignore stays ignored.
    if (saved_actions_[i].sa_handler == SIG_IGN) sigaction(signal, &saved_actions_[i], nullptr);
    sigaddset(&held_signals_, signal);
  }
  sigprocmask(SIG_BLOCK, &held_signals_, &saved_mask_);
  wait_signals_ = saved_mask_;
  for (const int signal : kHandledSignals) sigdelset(&wait_signals_, signal);
}

// Lets held-back signals through (they only set flags now) before handing
// the signals back.
void CursesTerminal::release_signals() {
  sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
  for (size_t i = 0; i < std::size(kHandledSignals); ++i) {
    sigaction(kHandledSignals[i], &saved_actions_[i], nullptr);
  }
}

void CursesTerminal::set_up_colours() {
  if (!has_colors() || start_color() != OK) return;
  colours_ = ColourScheme(COLORS, COLOR_PAIRS);
  // Pair 0 is what curses uses for the rest of a larger terminal and for the
  // size message: the terminal's own colours, wherever they can be spared.
  if (!colours_.needs_pair_zero()) use_default_colors();
  for (const CursesPair& pair : colours_.pairs()) init_extended_pair(pair.number, pair.fg, pair.bg);
}

void CursesTerminal::set_up_glyphs() {
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<uint8_t>(byte);
    const LineGlyph line = cp437_line_glyph(b);
    line_drawing_[b] = !utf8_ && line != LineGlyph::kNone;
    if (utf8_) {
      glyphs_[b] = cp437_to_unicode(b);
    } else if (line_drawing_[b]) {
      glyphs_[b] = static_cast<uint32_t>(line_drawing_character(line) & A_CHARTEXT);
    } else {
      glyphs_[b] = static_cast<uint8_t>(cp437_to_ascii(b));
    }
  }
}

// The painter serves a terminal that can be addressed, does not scroll when
// its last cell is written, and sets colours by number where there are
// colours.
void CursesTerminal::set_up_painter() {
  TerminalCodes codes = terminal_codes();
  const bool coloured = colours_.look(kNormalAttr).fg >= 0;
  if (codes.move.empty() || (has_flag("am") && !has_flag("xenl")) ||
      (coloured && (codes.foreground.empty() || codes.background.empty()))) {
    return;
  }
  std::array<Glyph, 256> glyphs;
  for (int byte = 0; byte < 256; ++byte) {
    Glyph& glyph = glyphs[byte];
    glyph.line_drawing = line_drawing_[byte];
    if (glyph.line_drawing || !utf8_) {
      glyph.bytes = std::string(1, static_cast<char>(glyphs_[byte]));
      continue;
    }
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(glyphs_[byte]), &state);
    glyph.bytes = length == static_cast<size_t>(-1) ? "?" : std::string(bytes, length);
  }
  painter_.emplace(std::move(codes), glyphs, colours_, COLS);
}

void CursesTerminal::restore() {
  if (!open_) return;
  open_ = false;
  // Curses takes the terminal back where it left it: at the top left, in
  // the normal colours.
  if (painter_ && cleared_) send(painter_->hand_back());
  endwin();
  // Curses leaves the alternate screen for the one the shell drew on, or,
  // without one, blanks the bottom row and leaves the cursor there.
  if (shown_ && alternate_screen_) {
    reprint(1);
  } else if (shown_ && !too_small_ && LINES == kRows) {
    reprint(kRows);
  }
  std::fflush(stdout);
  delscreen(curses_);
  curses_ = nullptr;
  release_signals();
}

void CursesTerminal::show(const Screen& screen) {
  model_ = screen;
  shown_ = true;
  if (!too_small_) draw();
}

Key CursesTerminal::read_key() {
  while (keys_.empty()) wait_for_input(Clock::duration::zero(), true);
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void CursesTerminal::sleep_ms(int ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (Clock::duration left = deadline - Clock::now(); left > Clock::duration::zero();
       left = deadline - Clock::now()) {
    wait_for_input(left, false);
  }
}

void CursesTerminal::bell() { beep(); }

// Sleeps until input arrives, the timeout passes (unless `forever`), the
// terminal is resized or a signal ends the session, and takes what came.
void CursesTerminal::wait_for_input(Clock::duration timeout, bool forever) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(timeout).count();
  const timespec limit{static_cast<time_t>(ns / 1'000'000'000),
                       static_cast<long>(ns % 1'000'000'000)};
  pollfd input{STDIN_FILENO, POLLIN, 0};
  const int ready = ppoll(&input, 1, forever ? nullptr : &limit, &wait_signals_);
  if (ready < 0 && errno != EINTR) throw SessionEnded(kLostTerminal, "the terminal can't be read");
  handle_signals();
  if (ready <= 0) return;
  const bool hung_up = (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  if (read_input()) {
    empty_wakeups_ = 0;
  } else if (hung_up || ++empty_wakeups_ > kEmptyWakeupLimit) {
    throw SessionEnded(kLostTerminal, "the terminal has gone away");
  }
}

void CursesTerminal::wait_writable(int fd) {
  pollfd output{fd, POLLOUT, 0};
  ppoll(&output, 1, nullptr, &wait_signals_);  // a failure shows in the next write
  handle_signals();
}

// What the signals let through by a wait have asked for: the end of the
// session, or a redraw at the new size.
void CursesTerminal::handle_signals() {
  if (g_ending_signal != 0) throw SessionEnded(128 + g_ending_signal, "ended by a signal");
  if (g_resized != 0) {
    g_resized = 0;
    resized();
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
    take(status, ch);
  }
}

void CursesTerminal::take(int status, uint32_t ch) {
  const std::optional<Key> key =
      status == KEY_CODE_YES ? key_for_function_key(static_cast<int>(ch)) : key_for_character(ch);
  if (key) keys_.push_back(*key);
}

void CursesTerminal::resized() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  too_small_ = LINES < kRows || COLS < kColumns;
  if (painter_) painter_->set_width(COLS);
  clearok(curscr, TRUE);
  redraw();
}

// Draws everything again: the screen, or the size message while the
// terminal is too small for it.
void CursesTerminal::redraw() {
  if (painter_ && cleared_) send(painter_->hand_back());
  cleared_ = false;
  werase(stdscr);
  drawn_valid_ = false;
  if (too_small_) {
    const int length = static_cast<int>(kTooSmall.size());
    mvwaddnstr(stdscr, LINES / 2, std::max(0, (COLS - length) / 2), kTooSmall.data(), COLS);
    if (painter_) wmove(stdscr, 0, 0);  // where the painter hands the cursor back
    wrefresh(stdscr);
  } else if (shown_) {
    draw();
  } else {
    wrefresh(stdscr);
  }
}

void CursesTerminal::draw() {
  if (painter_) {
    paint();
    return;
  }
  for (int y = 1; y <= kRows; ++y) {
    for (int x = 1; x <= kColumns; ++x) {
      const Cell cell = model_.at(x, y);
      if (!drawn_valid_ || !(drawn_.at(x, y) == cell)) put_cell(x, y, cell);
    }
  }
  drawn_ = model_;
  drawn_valid_ = true;
  wmove(stdscr, model_.cursor_y - 1, model_.cursor_x - 1);
  wrefresh(stdscr);
}

// Has curses clear the terminal once, and then paints the changes itself.
void CursesTerminal::paint() {
  if (!cleared_) {
    wmove(stdscr, 0, 0);
    wrefresh(stdscr);
    painter_->forget();
    cleared_ = true;
  }
  send(painter_->paint(model_));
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

void CursesTerminal::put_cell(int x, int y, Cell cell) {
  const CursesLook look = colours_.look(cell.attr);
  const attr_t attrs = (look.bold ? A_BOLD : 0) | (look.blink ? A_BLINK : 0) |
                       (line_drawing_[cell.ch] ? A_ALTCHARSET : 0);
  const wchar_t text[2] = {static_cast<wchar_t>(glyphs_[cell.ch]), L'\0'};
  cchar_t glyph;
  int pair = look.pair;
  setcchar(&glyph, text, attrs, 0, &pair);
  mvwadd_wch(stdscr, y - 1, x - 1, &glyph);
}

// Prints the last screen again from row `first` on, at the cursor, each row
// ended by CR LF so that the shell's prompt comes after it.
void CursesTerminal::reprint(int first) const {
  const TextWriter writer;
  const int width = std::min(kColumns, COLS);
  for (int y = first; y <= kRows; ++y) {
    int last_attr = -1;
    for (int x = 1; x <= width; ++x) {
      const Cell cell = model_.at(x, y);
      if (cell.attr != last_attr) writer.set_look(colours_.look(cell.attr));
      last_attr = cell.attr;
      writer.put(glyphs_[cell.ch], line_drawing_[cell.ch]);
    }
    writer.end_row();
  }
}

}  // namespace zobira
