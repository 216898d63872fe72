// A scripted terminal for tests, fuzz targets, benchmarks and tools: keys
// come from a queue filled in advance, pauses advance a virtual clock
// without sleeping, and every frame shown is recorded with its virtual time.
// A phase that reads a key the script does not hold ends with
// ScriptExhausted, naming the time.
#ifndef ZOBIRA_TESTS_SUPPORT_SCRIPTED_TERMINAL_H_
#define ZOBIRA_TESTS_SUPPORT_SCRIPTED_TERMINAL_H_

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"

namespace zobira {

class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptedTerminal : public Terminal {
 public:
  struct Frame {
    long time_ms;
    Screen screen;
  };

  // Queues each byte of `text` as a character key ("\r" is Enter).
  void type(std::string_view text);
  // Queues one key by name: "Enter", "Esc", "Backspace", "Tab", "Left",
  // "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn", "Ins", "Del",
  // "F1" to "F12". An unknown name throws std::invalid_argument.
  void press(std::string_view name);
  void press(Key key) { keys_.push_back(key); }
  // Queues `bytes` as keys the way the fuzz targets write them: a zero byte
  // and the byte after it are one extended key; every other byte is a
  // character key.
  void press_bytes(std::string_view bytes);

  // Runs `hook` at every key read, before the key is taken: the screen the
  // person sees then is shown().
  void on_key_read(std::function<void()> hook) { on_key_read_ = std::move(hook); }
  // Runs `hook` on every frame as it is shown.
  void on_show(std::function<void(const Screen&)> hook) { on_show_ = std::move(hook); }

  long now_ms() const { return now_ms_; }
  int bells() const { return bells_; }
  size_t keys_left() const { return keys_.size(); }
  const std::vector<Frame>& frames() const { return frames_; }
  // The last frame shown; an empty screen before the first.
  const Screen& shown() const;
  // Keep no frames but the last (for long runs).
  void keep_last_frame_only() { keep_all_frames_ = false; }

  void show(const Screen& screen) override;
  Key read_key() override;
  void sleep_ms(int ms) override { now_ms_ += ms; }
  void bell() override { ++bells_; }

 private:
  std::deque<Key> keys_;
  std::vector<Frame> frames_;
  std::function<void()> on_key_read_;
  std::function<void(const Screen&)> on_show_;
  long now_ms_ = 0;
  int bells_ = 0;
  bool keep_all_frames_ = true;
};

// Named key as a Key; throws std::invalid_argument for an unknown name.
Key key_named(std::string_view name);

}  // namespace zobira

#endif  // ZOBIRA_TESTS_SUPPORT_SCRIPTED_TERMINAL_H_
