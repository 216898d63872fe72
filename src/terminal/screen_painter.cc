#include "terminal/screen_painter.h"

#include <algorithm>
#include <utility>

namespace zobira {
namespace {

constexpr int kUnknown = -1;
// Single steps (a cell, a row) and unchanged cells written again at most on
// one way; beyond that a move is shorter.
constexpr int kStepLimit = 8;
constexpr int kTabWidth = 8;
constexpr int kColourLimit = 256;

void append(std::string& out, const std::string& code, int times) {
  for (int time = 0; time < times; ++time) out += code;
}

}  // namespace

// One way of moving the cursor to a place, known by its length until it
// is chosen: up to four steps one after the other, each a code written a
// number of times or the unchanged cells up to the place written again.
struct ScreenPainter::Way {
  enum Kind : uint8_t {
    kMove,       // the cursor address of the place
    kHome,       // home
    kRow,        // the row's address
    kDown,       // a row down, `number` times
    kColumn,     // the column's address
    kLeft,       // a column left, `number` times
    kLineStart,  // carriage return
    kTabs,       // `number` tabs
    kRight,      // `number` columns right
    kAgain,      // the cells from column `number` up to the place written again
  };
  struct Step {
    Kind kind;
    uint8_t number;
  };
  static constexpr size_t kNone = SIZE_MAX;
  size_t length = 0;  // bytes; kNone where there is no such way
  std::array<Step, 4> steps{};
  int step_count = 0;

  static Way none() { return Way{kNone}; }
  static Way of(Kind kind, int number, size_t length) {
    return Way{length, {Step{kind, static_cast<uint8_t>(number)}}, 1};
  }
  // Keeps the shorter of this way and `way`; no way at all is never the
  // shorter, nor is one of the same length.
  void consider(const Way& way) {
    if (way.length < length) *this = way;
  }
  // This way, then `rest`; no way where there is no `rest`.
  Way then(const Way& rest) const {
    if (rest.length == kNone) return none();
    Way way = *this;
    for (int k = 0; k < rest.step_count; ++k) way.steps[way.step_count++] = rest.steps[k];
    way.length += rest.length;
    return way;
  }
};

ScreenPainter::ScreenPainter(TerminalCodes codes, const std::array<Glyph, 256>& glyphs,
                             const ColourScheme& colours, int width, int height)
    : codes_(std::move(codes)), glyphs_(glyphs), colours_(colours), width_(width), height_(height) {
  for (const Glyph& glyph : glyphs_) uses_line_drawing_ = uses_line_drawing_ || glyph.line_drawing;
  const FilledCode filled[] = {{&TerminalCodes::move, kRows, kColumns},
                               {&TerminalCodes::column, kColumns, 1},
                               {&TerminalCodes::row, kRows, 1},
                               {&TerminalCodes::right, kColumns, 1},
                               {&TerminalCodes::foreground, kColourLimit, 1},
                               {&TerminalCodes::background, kColourLimit, 1}};
  filled_.assign(std::begin(filled), std::end(filled));
  for (int k = 0; k < 256; ++k) {
    looks_[k] = colours_.look(static_cast<uint8_t>(k));
    blank_[k] = glyphs_[k].blank();
    // The first byte (attribute) that looks the same stands for all that do.
    appearance_[k] = static_cast<uint8_t>(k);
    look_class_[k] = static_cast<uint8_t>(k);
    for (int first = 0; first < k; ++first) {
      if (glyphs_[first].bytes == glyphs_[k].bytes &&
          glyphs_[first].line_drawing == glyphs_[k].line_drawing &&
          glyphs_[first].reverse == glyphs_[k].reverse) {
        appearance_[k] = static_cast<uint8_t>(first);
        break;
      }
    }
    for (int first = 0; first < k; ++first) {
      if (looks_[first] == looks_[k]) {
        look_class_[k] = static_cast<uint8_t>(first);
        break;
      }
    }
  }
}

void ScreenPainter::forget() {
  known_ = false;
  x_ = kUnknown;
  y_ = kUnknown;
  look_.reset();
  line_drawing_.reset();
}

std::string ScreenPainter::paint(const Screen& next) {
  std::string out;
  for (int y = 0; y < kRows; ++y) {
    const auto row = next.cells.begin() + y * kColumns;
    if (known_ && std::equal(row, row + kColumns, shown_.cells.begin() + y * kColumns)) continue;
    int blank_end = -1;  // where the row's blank end begins, once needed
    for (int x = 0; x < kColumns; ++x) {
      const Cell cell = next.at(x + 1, y + 1);
      if (known_ && looks_same(shown_.at(x + 1, y + 1), cell)) continue;
      if (codes_.scrolls_at_last_cell && x == width_ - 1 && y == height_ - 1) continue;
      if (blank_end < 0) blank_end = blank_end_of_row(next, y);
      if (x >= blank_end && erase_rest(out, next, x, y)) break;
      move(out, x, y, next);
      put(out, x, y, cell);
    }
  }
  known_ = true;
  move(out, next.cursor_x - 1, next.cursor_y - 1, next);
  return out;
}

std::string ScreenPainter::hand_back() {
  std::string out = codes_.normal;
  if (uses_line_drawing_) out += codes_.line_drawing_off;
  out += fill(&TerminalCodes::move, 0, 0);
  forget();
  return out;
}

// The last row that shows anything or holds the cursor, `first` at least.
int ScreenPainter::last_row_in_use(const Screen& screen, int first) const {
  int last = std::max(first, screen.cursor_y);
  for (int y = last + 1; y <= kRows; ++y) {
    for (int x = 1; x <= kColumns; ++x) {
      if (!blank_[screen.at(x, y).ch]) last = y;
    }
  }
  return last;
}

std::string ScreenPainter::print_back(const Screen& screen, int first) {
  forget();
  const int last = last_row_in_use(screen, first);
  std::string out;
  const int width = std::min(kColumns, width_);
  for (int y = first; y <= last; ++y) {
    for (int x = 1; x <= width; ++x) {
      const Cell cell = screen.at(x, y);
      const Glyph& glyph = glyphs_[cell.ch];
      set_look(out, look_of(cell));
      set_line_drawing(out, glyph.line_drawing);
      out += glyph.bytes;
    }
    out += codes_.normal;
    if (uses_line_drawing_) out += codes_.line_drawing_off;
    out += "\r\n";
    forget();
  }
  return out;
}

std::string ScreenPainter::leave_in_place(const Screen& screen) {
  const int last = last_row_in_use(screen, 1);
  if (last == kRows) return print_back(screen, kRows);
  forget();
  std::string out = codes_.normal;
  if (uses_line_drawing_) out += codes_.line_drawing_off;
  if (!codes_.erase_line.empty()) {
    for (int y = last; y < kRows; ++y) out += fill(&TerminalCodes::move, y, 0) + codes_.erase_line;
  }
  out += fill(&TerminalCodes::move, last, 0);
  forget();
  return out;
}

// The first column from which row `y` of `next` is blank in one look to its
// end; kColumns where its last cell is not blank.
int ScreenPainter::blank_end_of_row(const Screen& next, int y) const {
  const uint8_t last = look_class_[next.at(kColumns, y + 1).attr];
  int x = kColumns;
  while (x > 0) {
    const Cell cell = next.at(x, y + 1);
    if (!blank_[cell.ch] || look_class_[cell.attr] != last) break;
    --x;
  }
  return x;
}

// Erases row `y` from column `x` on when the rest of it is blank in one
// look and erasing is shorter than writing what changed there.
bool ScreenPainter::erase_rest(std::string& out, const Screen& next, int x, int y) {
  if (codes_.erase_line.empty() || !codes_.erases_in_colour || width_ != kColumns) return false;
  const TerminalLook look = look_of(next.at(x + 1, y + 1));
  size_t changed = 0;
  for (int k = x; k < kColumns; ++k) {
    const Cell cell = next.at(k + 1, y + 1);
    if (!blank_[cell.ch] || !(look_of(cell) == look)) return false;
    if (!known_ || !looks_same(shown_.at(k + 1, y + 1), cell)) ++changed;
  }
  if (changed <= codes_.erase_line.size()) return false;
  move(out, x, y, next);
  set_look(out, look);
  out += codes_.erase_line;
  for (int k = x; k < kColumns; ++k) shown_.at(k + 1, y + 1) = next.at(k + 1, y + 1);
  return true;
}

// Moves the cursor to column `x` of row `y`.
void ScreenPainter::move(std::string& out, int x, int y, const Screen& next) {
  if (x == x_ && y == y_) return;
  Way best = Way::of(Way::kMove, 1, fill(&TerminalCodes::move, y, x).size());
  if (x == 0 && y == 0 && !codes_.home.empty()) {
    best.consider(Way::of(Way::kHome, 1, codes_.home.size()));
  }
  if (x_ != kUnknown && y == y_) {
    best.consider(along_row(x_, x, y, next));
  } else if (x_ != kUnknown) {
    const Way along = along_row(x_, x, y, next);
    if (!codes_.row.empty()) {
      best.consider(Way::of(Way::kRow, 1, fill(&TerminalCodes::row, y).size()).then(along));
    }
    if (!codes_.down_one.empty() && y > y_ && y - y_ <= kStepLimit) {
      best.consider(Way::of(Way::kDown, y - y_, (y - y_) * codes_.down_one.size()).then(along));
    }
  }
  write(out, best, x, y, next);
  x_ = x;
  y_ = y;
}

// The shortest way from column `from` to column `to` of row `y`, on it.
ScreenPainter::Way ScreenPainter::along_row(int from, int to, int y, const Screen& next) const {
  if (from == to) return Way();
  Way best = Way::none();
  if (!codes_.column.empty()) {
    best = Way::of(Way::kColumn, 1, fill(&TerminalCodes::column, to).size());
  }
  if (to > from) {
    best.consider(rightwards(from, to, y, next));
  } else {
    if (!codes_.left_one.empty() && from - to <= kStepLimit) {
      best.consider(Way::of(Way::kLeft, from - to, (from - to) * codes_.left_one.size()));
    }
    if (!codes_.line_start.empty()) {
      const Way line_start = Way::of(Way::kLineStart, 1, codes_.line_start.size());
      best.consider(to == 0 ? line_start : line_start.then(rightwards(0, to, y, next)));
    }
  }
  if (best.length == Way::kNone) {
    return Way::of(Way::kMove, 1, fill(&TerminalCodes::move, y, to).size());
  }
  return best;
}

// The shortest way right from `from` to `to` on row `y` without an absolute
// move: by tabs to the last tab stop on the way, and by a move or the cells
// written again from there.
ScreenPainter::Way ScreenPainter::rightwards(int from, int to, int y, const Screen& next) const {
  const int stop = to / kTabWidth * kTabWidth;
  Way best = Way::none();
  if (!codes_.next_tab.empty() && stop > from) {
    const int tabs = stop / kTabWidth - from / kTabWidth;
    const Way tab = Way::of(Way::kTabs, tabs, tabs * codes_.next_tab.size());
    best.consider(stop == to ? tab : tab.then(rightwards(stop, to, y, next)));
  }
  if (!codes_.right.empty()) {
    best.consider(Way::of(Way::kRight, to - from, fill(&TerminalCodes::right, to - from).size()));
  }
  best.consider(rewrite(from, to, y, next));
  return best;
}

// The unchanged cells from `from` up to `to` written again, where they
// come out as they are with the colours and character set now chosen.
ScreenPainter::Way ScreenPainter::rewrite(int from, int to, int y, const Screen& next) const {
  if (!known_ || to - from > kStepLimit) return Way::none();
  size_t length = 0;
  for (int x = from; x < to; ++x) {
    const Cell cell = next.at(x + 1, y + 1);
    if (!looks_same(shown_.at(x + 1, y + 1), cell) || !writes_as_is(cell)) return Way::none();
    length += glyphs_[cell.ch].bytes.size();
  }
  return Way::of(Way::kAgain, from, length);
}

// Writes `way` to column `x` of row `y`.
void ScreenPainter::write(std::string& out, const Way& way, int x, int y,
                          const Screen& next) const {
  for (int k = 0; k < way.step_count; ++k) {
    const int number = way.steps[k].number;
    switch (way.steps[k].kind) {
      case Way::kMove:
        out += fill(&TerminalCodes::move, y, x);
        break;
      case Way::kHome:
        out += codes_.home;
        break;
      case Way::kRow:
        out += fill(&TerminalCodes::row, y);
        break;
      case Way::kDown:
        append(out, codes_.down_one, number);
        break;
      case Way::kColumn:
        out += fill(&TerminalCodes::column, x);
        break;
      case Way::kLeft:
        append(out, codes_.left_one, number);
        break;
      case Way::kLineStart:
        out += codes_.line_start;
        break;
      case Way::kTabs:
        append(out, codes_.next_tab, number);
        break;
      case Way::kRight:
        out += fill(&TerminalCodes::right, number);
        break;
      case Way::kAgain:
        for (int column = number; column < x; ++column) {
          out += glyphs_[next.at(column + 1, y + 1).ch].bytes;
        }
        break;
    }
  }
}

bool ScreenPainter::writes_as_is(Cell cell) const {
  if (uses_line_drawing_ && line_drawing_ != glyphs_[cell.ch].line_drawing) return false;
  return look_ && *look_ == look_of(cell);
}

void ScreenPainter::set_look(std::string& out, const TerminalLook& look) {
  if (look_ && *look_ == look) return;
  const bool reset = !look_ || (look_->bold && !look.bold) || (look_->blink && !look.blink) ||
                     (look_->reverse && !look.reverse);
  if (reset) {
    out += codes_.normal;
    line_drawing_.reset();
  }
  if (look.fg >= 0 && (reset || look_->fg != look.fg))
    out += fill(&TerminalCodes::foreground, look.fg);
  if (look.bg >= 0 && (reset || look_->bg != look.bg))
    out += fill(&TerminalCodes::background, look.bg);
  if (look.bold && (reset || !look_->bold)) out += codes_.bold;
  if (look.blink && (reset || !look_->blink)) out += codes_.blink;
  if (look.reverse && (reset || !look_->reverse)) out += codes_.reverse;
  look_ = look;
}

void ScreenPainter::set_line_drawing(std::string& out, bool on) {
  if (!uses_line_drawing_ || line_drawing_ == on) return;
  out += on ? codes_.line_drawing_on : codes_.line_drawing_off;
  line_drawing_ = on;
}

// Writes `cell` where the cursor is, at column `x` of row `y`. After the
// last column of the terminal the cursor's place is not known.
void ScreenPainter::put(std::string& out, int x, int y, Cell cell) {
  const Glyph& glyph = glyphs_[cell.ch];
  set_look(out, look_of(cell));
  set_line_drawing(out, glyph.line_drawing);
  out += glyph.bytes;
  shown_.at(x + 1, y + 1) = cell;
  x_ = x + 1 < width_ ? x + 1 : kUnknown;
  y_ = x_ == kUnknown ? kUnknown : y;
}

const std::string& ScreenPainter::fill(Code which, int first, int second) const {
  const std::string& code = codes_.*which;
  if (code.empty()) return code;
  for (FilledCode& table : filled_) {
    if (table.code != which) continue;
    if (first < 0 || first >= table.first_limit || second < 0 || second >= table.second_limit) {
      break;
    }
    if (table.text.empty()) {  // made on first use: a run may never paint
      table.text.resize(static_cast<size_t>(table.first_limit * table.second_limit));
      table.filled.resize(table.text.size());
    }
    const size_t at = static_cast<size_t>(first * table.second_limit + second);
    if (!table.filled[at]) {
      table.text[at] = codes_.fill(code, first, second);
      table.filled[at] = true;
    }
    return table.text[at];
  }
  scratch_ = codes_.fill(code, first, second);
  return scratch_;
}

}  // namespace zobira
