// A floor for what a page turn can cost on a terminal, to hold the screen
// painter's bytes against: every cell that looks different written once, in
// reading order, with the colour codes wherever the colours change from one
// such cell to the next, and between them the cheapest cursor move that the
// terminal's codes allow (a shortest path over the cursor's places, in
// which writing an unchanged cell again in the colours set is a step right).
// Erasing is not counted, so a painter that erases may come in below it.
#ifndef ZOBIRA_BENCH_LEAST_BYTES_H_
#define ZOBIRA_BENCH_LEAST_BYTES_H_

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "console/screen.h"
#include "terminal/colour_scheme.h"
#include "terminal/screen_painter.h"

namespace zobira {

class LeastBytes {
 public:
  LeastBytes(const TerminalCodes& codes, const std::array<Glyph, 256>& glyphs,
             const ColourScheme& colours);

  // The floor for showing `after` where `before` is shown with its cursor,
  // in the colours `look` (none where not known); `look` becomes the
  // colours of the last cell written.
  size_t frame(const Screen& before, const Screen& after, std::optional<TerminalLook>& look) const;

 private:
  bool looks_same(Cell a, Cell b) const;
  size_t colour_codes(const std::optional<TerminalLook>& from, const TerminalLook& to) const;
  size_t move(int from, int to, const Screen& shown, const Screen& after,
              const TerminalLook& look) const;

  const TerminalCodes& codes_;
  const std::array<Glyph, 256>& glyphs_;
  const ColourScheme& colours_;
  std::vector<size_t> absolute_;  // cup to each place, row by row
  std::array<size_t, kColumns> column_{};
  std::array<size_t, kRows> row_{};
  std::array<size_t, kColumns> right_{};
};

}  // namespace zobira

#endif  // ZOBIRA_BENCH_LEAST_BYTES_H_
