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
    for (int x = 0; x < kColumns; ++x) {
      const Cell cell = next.at(x + 1, y + 1);
      if (known_ && looks_same(shown_.at(x + 1, y + 1), cell)) continue;
      if (codes_.scrolls_at_last_cell && x == width_ - 1 && y == height_ - 1) continue;
      if (erase_rest(out, next, x, y)) break;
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
  out += fill(codes_.move, 0, 0);
  forget();
  return out;
}

std::string ScreenPainter::print_back(const Screen& screen, int first, int last) {
  forget();
  std::string out;
  const int width = std::min(kColumns, width_);
  for (int y = first; y <= last; ++y) {
    for (int x = 1; x <= width; ++x) {
      const Cell cell = screen.at(x, y);
      const Glyph& glyph = glyphs_[cell.ch];
      set_look(out, colours_.look(cell.attr));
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

// Cells look the same with the same glyph in the same colours (attributes
// that the terminal shows alike look the same).
bool ScreenPainter::looks_same(Cell a, Cell b) const {
  const Glyph& glyph_a = glyphs_[a.ch];
  const Glyph& glyph_b = glyphs_[b.ch];
  return glyph_a.bytes == glyph_b.bytes && glyph_a.line_drawing == glyph_b.line_drawing &&
         colours_.look(a.attr) == colours_.look(b.attr);
}

// Erases row `y` from column `x` on when the rest of it is blank in one
// look and erasing is shorter than writing what changed there.
bool ScreenPainter::erase_rest(std::string& out, const Screen& next, int x, int y) {
  if (codes_.erase_line.empty() || !codes_.erases_in_colour || width_ != kColumns) return false;
  const TerminalLook look = colours_.look(next.at(x + 1, y + 1).attr);
  size_t changed = 0;
  for (int k = x; k < kColumns; ++k) {
    const Cell cell = next.at(k + 1, y + 1);
    if (!glyphs_[cell.ch].blank() || !(colours_.look(cell.attr) == look)) return false;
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
  Way best = fill(codes_.move, y, x);
  if (x == 0 && y == 0 && !codes_.home.empty()) consider(best, codes_.home);
  if (x_ != kUnknown && y == y_) {
    consider(best, along_row(x_, x, y, next));
  } else if (x_ != kUnknown) {
    if (!codes_.row.empty()) consider(best, then(fill(codes_.row, y), along_row(x_, x, y, next)));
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
  if (!codes_.column.empty()) best = fill(codes_.column, to);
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
  return best ? *best : fill(codes_.move, y, to);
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
  if (!codes_.right.empty()) consider(best, fill(codes_.right, to - from));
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
    if (!looks_same(shown_.at(x + 1, y + 1), cell) || !writes_as_is(glyph, cell.attr)) {
      return std::nullopt;
    }
    bytes += glyph.bytes;
  }
  return bytes;
}

bool ScreenPainter::writes_as_is(const Glyph& glyph, uint8_t attr) const {
  if (uses_line_drawing_ && line_drawing_ != glyph.line_drawing) return false;
  return look_ && *look_ == colours_.look(attr);
}

void ScreenPainter::set_look(std::string& out, const TerminalLook& look) {
  if (look_ && *look_ == look) return;
  const bool reset = !look_ || (look_->bold && !look.bold) || (look_->blink && !look.blink);
  if (reset) {
    out += codes_.normal;
    line_drawing_.reset();
  }
  if (look.fg >= 0 && (reset || look_->fg != look.fg)) out += fill(codes_.foreground, look.fg);
  if (look.bg >= 0 && (reset || look_->bg != look.bg)) out += fill(codes_.background, look.bg);
  if (look.bold && (reset || !look_->bold)) out += codes_.bold;
  if (look.blink && (reset || !look_->blink)) out += codes_.blink;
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
  set_look(out, colours_.look(cell.attr));
  set_line_drawing(out, glyph.line_drawing);
  out += glyph.bytes;
  shown_.at(x + 1, y + 1) = cell;
  x_ = x + 1 < width_ ? x + 1 : kUnknown;
  y_ = x_ == kUnknown ? kUnknown : y;
}

std::string ScreenPainter::fill(const std::string& code, int first, int second) const {
  return code.empty() ? std::string() : codes_.fill(code, first, second);
}

}  // namespace zobira
