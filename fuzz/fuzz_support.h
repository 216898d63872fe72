// Shared pieces of the fuzz targets: a check that stops the run with a
// message, fuzz bytes turned into keys, and a scripted terminal that checks
// every frame it is shown.
#ifndef ZOBIRA_FUZZ_FUZZ_SUPPORT_H_
#define ZOBIRA_FUZZ_FUZZ_SUPPORT_H_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "console/screen.h"
#include "console/test_terminal.h"

namespace zobira::fuzz {

// Stops the run, so that libFuzzer keeps the input, when `ok` is false.
inline void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Queues `bytes` as keys: a zero byte and the byte after it are one extended
// key (code 0 and its scan code); every other byte is a character key.
inline void queue_keys(TestTerminal& terminal, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto code = static_cast<uint8_t>(bytes[i]);
    if (code != 0) {
      terminal.press(Key{code, 0});
    } else if (i + 1 < bytes.size()) {
      terminal.press(Key{0, static_cast<uint8_t>(bytes[++i])});
    }
  }
}

// A scripted terminal that keeps only the last frame and checks each frame
// as it is shown: the cursor on the 80x25 screen, and `extra` if set.
class CheckedTerminal : public TestTerminal {
 public:
  CheckedTerminal() { keep_last_frame_only(); }
  void show(const Screen& screen) override {
    check(screen.cursor_x >= 1 && screen.cursor_x <= kColumns, "cursor column off the screen");
    check(screen.cursor_y >= 1 && screen.cursor_y <= kRows, "cursor row off the screen");
    if (extra) extra(screen);
    TestTerminal::show(screen);
  }
  std::function<void(const Screen&)> extra;
};

}  // namespace zobira::fuzz

#endif  // ZOBIRA_FUZZ_FUZZ_SUPPORT_H_
