// Shared by the fuzz targets: a check that stops the run with a message, so
// that libFuzzer keeps the input, and a scripted terminal that checks every
// frame it is shown.
#ifndef ZOBIRA_TESTS_SUPPORT_FUZZ_SUPPORT_H_
#define ZOBIRA_TESTS_SUPPORT_FUZZ_SUPPORT_H_

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "scripted_terminal.h"

namespace zobira::fuzz {

inline void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Makes `terminal` keep only its last frame and check every frame as it is
// shown: the cursor on the 80x25 screen, and `extra` if there is one.
inline void check_every_frame(ScriptedTerminal& terminal,
                              std::function<void(const Screen&)> extra = {}) {
  terminal.keep_last_frame_only();
  terminal.on_show([extra = std::move(extra)](const Screen& screen) {
    check(screen.cursor_x >= 1 && screen.cursor_x <= kColumns, "cursor column off the screen");
    check(screen.cursor_y >= 1 && screen.cursor_y <= kRows, "cursor row off the screen");
    if (extra) extra(screen);
  });
}

}  // namespace zobira::fuzz

#endif  // ZOBIRA_TESTS_SUPPORT_FUZZ_SUPPORT_H_
