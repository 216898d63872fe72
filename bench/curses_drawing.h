// The other way to draw the screen, for comparison with the painter: curses
// keeps the screen in its own window and sends what changed at every
// refresh. Used only by the benchmark.
#ifndef ZOBIRA_BENCH_CURSES_DRAWING_H_
#define ZOBIRA_BENCH_CURSES_DRAWING_H_

#include "bench_lists.h"

struct screen;  // the curses screen

namespace zobira {

// A terminal of type `term` on the terminal device `fd` (80x25, UTF-8)
// drawn by curses: every frame's cells go into curses's window, in colour
// pairs, and a refresh sends the difference. Keys are answered at once, as
// by AnyKeyTerminal. At most one may exist at a time.
class CursesDrawingTerminal : public AnyKeyTerminal {
 public:
  CursesDrawingTerminal(const char* term, int fd);
  ~CursesDrawingTerminal() override;
  CursesDrawingTerminal(const CursesDrawingTerminal&) = delete;
  CursesDrawingTerminal& operator=(const CursesDrawingTerminal&) = delete;

  void show(const Screen& screen) override;

 private:
  ::screen* curses_ = nullptr;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
};

}  // namespace zobira

#endif  // ZOBIRA_BENCH_CURSES_DRAWING_H_
