/*
 * Adds up the fewest bytes that turn one screen into the next without erasing. The constructor
 * prices the parametrised cursor moves once; frame() then walks the cells in reading order and,
 * for each that looks different, adds the cheapest move there, the colour codes and the glyph. The
 * cursor's place, the colours set and the cells already written carry over from one step to the
 * next, since each changes what the following step costs.
 */
#include "least_bytes.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace zobira {
namespace {

// Half the maximum, so adding a real cost to it can't wrap round; the sum is never below a place's
// starting cost, and a move the terminal lacks drops out of the search.
constexpr size_t kNever = std::numeric_limits<size_t>::max() / 2;
constexpr int kTabWidth = 8;

// The length of `code` filled, kNever for a code the terminal lacks.
size_t filled_length(const TerminalCodes& codes, const std::string& code, int first,
                     int second = 0) {
  return code.empty() ? kNever : codes.fill(code, first, second).size();
}

size_t length_or_never(const std::string& code) { return code.empty() ? kNever : code.size(); }

}  // namespace

// Keeps references only: the codes, glyphs and colours must outlive this object.
LeastBytes::LeastBytes(const TerminalCodes& codes, const std::array<Glyph, 256>& glyphs,
                       const ColourScheme& colours)
    : codes_(codes), glyphs_(glyphs), colours_(colours) {
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) absolute_.push_back(filled_length(codes, codes.move, y, x));
    row_[y] = filled_length(codes, codes.row, y);
  }
  for (int x = 0; x < kColumns; ++x) {
    column_[x] = filled_length(codes, codes.column, x);
    right_[x] = filled_length(codes, codes.right, x);
  }
}

// Compares what the terminal would show, so different character codes with the same glyph, or
// attributes with the same look, count as unchanged.
bool LeastBytes::looks_same(Cell a, Cell b) const {
  return glyphs_[a.ch].bytes == glyphs_[b.ch].bytes &&
         glyphs_[a.ch].line_drawing == glyphs_[b.ch].line_drawing &&
         colours_.look(a.attr) == colours_.look(b.attr);
}

// The codes that set `to` after `from`: only what changes, unless bold or
// blink must go, which only the normal colours undo.
size_t LeastBytes::colour_codes(const std::optional<TerminalLook>& from,
                                const TerminalLook& to) const {
  if (from == to) return 0;
  // Going from bold to plain in the same two colours still costs the normal code plus both colour
  // codes, because the reset clears them too.
  const bool afresh = !from || (from->bold && !to.bold) || (from->blink && !to.blink);
  const TerminalLook old = afresh ? TerminalLook{} : *from;
  size_t bytes = afresh ? codes_.normal.size() : 0;
  if (to.fg >= 0 && (afresh || old.fg != to.fg))
    bytes += filled_length(codes_, codes_.foreground, to.fg);
  if (to.bg >= 0 && (afresh || old.bg != to.bg))
    bytes += filled_length(codes_, codes_.background, to.bg);
  if (to.bold && !old.bold) bytes += codes_.bold.size();
  if (to.blink && !old.blink) bytes += codes_.blink.size();
  return bytes;
}

// The cheapest way from place `from` (row * kColumns + column, -1 where not
// known) to place `to` over the rows between them (from the top where not
// known).
size_t LeastBytes::move(int from, int to, const Screen& shown, const Screen& after,
                        const TerminalLook& look) const {
  // Dijkstra's search over cursor places, with bytes as distance.
  if (from == to) return 0;
  const int top = from < 0 ? 0 : std::min(from, to) / kColumns;
  const int bottom = std::max(from, to) / kColumns;
  std::vector<size_t> cost(kColumns * kRows, kNever);
  using Entry = std::pair<size_t, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  auto reach = [&](int place, size_t bytes) {
    if (bytes < cost[place]) {
      cost[place] = bytes;
      queue.push({bytes, place});
    }
  };
  if (from >= 0) reach(from, 0);
  for (int place = top * kColumns; place < (bottom + 1) * kColumns; ++place) {
    // An absolute move costs the same from anywhere, so offering each once at the start also
    // covers jumping near the target and stepping on.
    reach(place, absolute_[place]);
  }
  reach(0, length_or_never(codes_.home));
  const size_t left = length_or_never(codes_.left_one);
  const size_t down = length_or_never(codes_.down_one);
  const size_t start = length_or_never(codes_.line_start);
  const size_t tab = length_or_never(codes_.next_tab);
  while (!queue.empty()) {
    const auto [bytes, place] = queue.top();
    queue.pop();
    // A cheaper way to this place was queued later and has been handled already.
    if (bytes > cost[place]) continue;
    if (place == to) return bytes;
    const int x = place % kColumns;
    const int y = place / kColumns;
    const int row_start = y * kColumns;
    for (int k = 0; k < kColumns; ++k) reach(row_start + k, bytes + column_[k]);
    for (int k = top; k <= bottom; ++k) reach(k * kColumns + x, bytes + row_[k]);
    for (int k = 1; x + k < kColumns; ++k) reach(place + k, bytes + right_[k]);
    if (x > 0) reach(place - 1, bytes + left);
    if (y < bottom) reach(place + kColumns, bytes + down);
    reach(row_start, bytes + start);
    // From column 3 a tab reaches 8; from 75 the next stop would be 80, so it ends at 79.
    reach(row_start + std::min((x / kTabWidth + 1) * kTabWidth, kColumns - 1), bytes + tab);
    // Rewriting steps right only if the cell already shows its final look in the colours now set.
    // The last column is left out, as the cursor's place after writing there isn't relied on.
    const Cell cell = after.cells[place];
    if (x + 1 < kColumns && looks_same(shown.cells[place], cell) &&
        colours_.look(cell.attr) == look) {
      reach(place + 1, bytes + glyphs_[cell.ch].bytes.size());
    }
  }
  return kNever;
}

size_t LeastBytes::frame(const Screen& before, const Screen& after,
                         std::optional<TerminalLook>& look) const {
  // Updated as cells are written, so later moves may pass over them by rewriting.
  Screen shown = before;
  int cursor = (before.cursor_y - 1) * kColumns + before.cursor_x - 1;
  size_t bytes = 0;
  for (int place = 0; place < kColumns * kRows; ++place) {
    const Cell cell = after.cells[place];
    if (looks_same(shown.cells[place], cell)) continue;
    const TerminalLook cell_look = colours_.look(cell.attr);
    // The move is priced in the old colours, before the colour codes. With none known, -2 is no
    // real colour number, which rules out rewriting.
    bytes += move(cursor, place, shown, after, look.value_or(TerminalLook{-2, -2}));
    bytes += colour_codes(look, cell_look) + glyphs_[cell.ch].bytes.size();
    shown.cells[place] = cell;
    look = cell_look;
    // After column 79 terminals differ on where the cursor is, so the next move must start with an
    // absolute one or home.
    cursor = place % kColumns + 1 < kColumns ? place + 1 : -1;
  }
  const int target = (after.cursor_y - 1) * kColumns + after.cursor_x - 1;
  return bytes + move(cursor, target, shown, after, look.value_or(TerminalLook{-2, -2}));
}

}  // namespace zobira
