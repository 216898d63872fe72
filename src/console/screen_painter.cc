#include "console/screen_painter.h"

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

using Way = std::optional<std::string>;

// Keeps the shorter of `best` and `way`; no way at all is never the shorter.
void consider(Way& best, Way way) {
  if (way && (!best || way->size() < best->size())) best = std::move(way);
}

std::string repeat(const std::string& code, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += code;
  return out;
}

Way then(const std::string& first, const Way& second) {
  if (!second) return std::nullopt;
  return first + *second;
}

}  // namespace

ScreenPainter::ScreenPainter(TerminalCodes codes, const std::array<Glyph, 256>& glyphs,
                             const ColourScheme& colours, int width, int height)
    : codes_(std::move(codes)), glyphs_(glyphs), colours_(colours), width_(width), height_(height) {
  for (const Glyph& glyph : glyphs_) uses_line_drawing_ = uses_line_drawing_ || glyph.line_drawing;
  const FilledCode filled[] = {
      {&TerminalCodes::move, kRows, kColumns},         {&TerminalCodes::column, kColumns, 1},
      {&TerminalCodes::row, kRows, 1},                 {&TerminalCodes::right, kColumns, 1},
      {&TerminalCodes::foreground, kColourLimit, 1}, {&TerminalCodes::background, kColourLimit, 1}};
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

std::string ScreenPainter::print_back(const Screen& screen, int first) {
  forget();
  int last = std::max(first, screen.cursor_y);
  for (int y = last + 1; y <= kRows; ++y) {
    for (int x = 1; x <= kColumns; ++x) {
      if (!blank_[screen.at(x, y).ch]) last = y;
    }
  }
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

void ScreenPainter::move(std::string& out, int x, int y, const Screen& next) {
  if (x == x_ && y == y_) return;
  Way best = fill(&TerminalCodes::move, y, x);
  if (x == 0 && y == 0 && !codes_.home.empty()) consider(best, codes_.home);
  if (x_ != kUnknown && y == y_) {
    consider(best, along_row(x_, x, y, next));
  } else if (x_ != kUnknown) {
    if (!codes_.row.empty()) consider(best, then(fill(&TerminalCodes::row, y), along_row(x_, x, y, next)));
    if (!codes_.down_one.empty() && y > y_ && y - y_ <= kStepLimit) {
      consider(best, then(repeat(codes_.down_one, y - y_), along_row(x_, x, y, next)));
    }
  }
  out += *best;
  x_ = x;
  y_ = y;
}

// The shortest way from column `from` to column `to` of row `y`, on it.
std::string ScreenPainter::along_row(int from, int to, int y, const Screen& next) const {
  if (from == to) return "";
  Way best;
  if (!codes_.column.empty()) best = fill(&TerminalCodes::column, to);
  if (to > from) {
    consider(best, rightwards(from, to, y, next));
  } else {
    if (!codes_.left_one.empty() && from - to <= kStepLimit)
      consider(best, repeat(codes_.left_one, from - to));
    if (!codes_.line_start.empty()) {
      consider(best,
               to == 0 ? codes_.line_start : then(codes_.line_start, rightwards(0, to, y, next)));
    }
  }
  return best ? *best : fill(&TerminalCodes::move, y, to);
}

// The shortest way right from `from` to `to` on row `y` without an absolute
// move: by tabs to the last tab stop on the way, and by a move or the cells
// written again from there.
std::optional<std::string> ScreenPainter::rightwards(int from, int to, int y,
                                                     const Screen& next) const {
  const int stop = to / kTabWidth * kTabWidth;
  Way best;
  if (!codes_.next_tab.empty() && stop > from) {
    const std::string tabs = repeat(codes_.next_tab, stop / kTabWidth - from / kTabWidth);
    consider(best, stop == to ? Way(tabs) : then(tabs, rightwards(stop, to, y, next)));
  }
  if (!codes_.right.empty()) consider(best, fill(&TerminalCodes::right, to - from));
  consider(best, rewrite(from, to, y, next));
  return best;
}

// The unchanged cells from `from` up to `to` written again, where they
// come out as they are with the colours and character set now chosen.
std::optional<std::string> ScreenPainter::rewrite(int from, int to, int y,
                                                  const Screen& next) const {
  if (!known_ || to - from > kStepLimit) return std::nullopt;
  std::string bytes;
  for (int x = from; x < to; ++x) {
    const Cell cell = next.at(x + 1, y + 1);
    const Glyph& glyph = glyphs_[cell.ch];
    if (!looks_same(shown_.at(x + 1, y + 1), cell) || !writes_as_is(cell)) {
      return std::nullopt;
    }
    bytes += glyph.bytes;
  }
  return bytes;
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
  if (look.fg >= 0 && (reset || look_->fg != look.fg)) out += fill(&TerminalCodes::foreground, look.fg);
  if (look.bg >= 0 && (reset || look_->bg != look.bg)) out += fill(&TerminalCodes::background, look.bg);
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
