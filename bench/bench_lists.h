// Shared by the benchmarks and the measuring tools: terminals that answer
// every key read at once (one that keeps nothing, one that paints every
// frame with the program's screen painter), the painter set up for a
// terminal type from the terminal database, and a listing of generated
// lists on them.
#ifndef ZOBIRA_BENCH_BENCH_LISTS_H_
#define ZOBIRA_BENCH_BENCH_LISTS_H_

#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/printer.h"
#include "console/terminal.h"
#include "listing_support.h"
#include "phases/choice.h"
#include "phases/listing.h"
#include "posix/posix_system.h"
#include "terminal/colour_scheme.h"
#include "terminal/screen_painter.h"
#include "test_folder.h"

namespace zobira {

// A terminal that keeps nothing, never waits and answers every key read
// with 'x'; it counts the keys read.
class AnyKeyTerminal : public Terminal {
 public:
  void show(const Screen&) override {}
  Key read_key() override {
    ++keys;
    return {'x', 0};
  }
  void sleep_ms(int) override {}
  void bell() override {}
  uint64_t keys = 0;
};

// Loads the terminal database's entry for `term`, for the look-ups of
// terminal/terminfo.h; throws std::runtime_error where there is none.
void load_terminal_type(const char* term);

// The painter as the curses terminal makes it for an 80x25 terminal of type
// `term` in a UTF-8 locale (its entry stays loaded).
ScreenPainter painter_for(const char* term);

// A terminal of type `term` on the terminal device `fd` that draws every
// frame as the curses terminal does, with the painter; it never waits and
// answers every key read with 'x'.
class PaintingTerminal : public AnyKeyTerminal {
 public:
  PaintingTerminal(const char* term, int fd) : painter_(painter_for(term)), fd_(fd) {}
  void show(const Screen& screen) override {
    model_ = screen;
    const std::string frame = painter_.paint(model_);
    for (std::string_view left = frame; !left.empty();) {
      const ssize_t written = ::write(fd_, left.data(), left.size());
      if (written <= 0) throw std::runtime_error("the terminal took no more bytes");
      left.remove_prefix(static_cast<size_t>(written));
    }
  }

 private:
  ScreenPainter painter_;
  int fd_;
  Screen model_;
};

// One whole listing of the generated lists in `lists` to `dest` ('P' or
// 'S'), on `terminal`, printing to `printer`.
inline void list_generated(const TestFolder& lists, char dest, Terminal& terminal,
                           Printer& printer) {
  Console console(terminal);
  console.textattr(kNormalAttr);
  PosixSystem system;
  listing(console, printer, system, generated_choice(dest), lists.dir());
}

}  // namespace zobira

#endif  // ZOBIRA_BENCH_BENCH_LISTS_H_
