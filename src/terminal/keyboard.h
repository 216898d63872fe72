// The keyboard of the terminal on a descriptor, in PC keys. It reads the
// bytes the terminal sends only when asked for keys, at most kMostRead at
// a time, and decodes them; what it is not asked for stays in the
// terminal's own queue, for whoever reads the terminal next. An ESC with
// nothing after it for kEscapeDelay is the Esc key, and a bracketed paste
// with nothing after it for kPasteQuiet has ended. The terminal counts as
// gone only when the system says so: a hang-up, an input error or the end
// of its input.
#ifndef ZOBIRA_TERMINAL_KEYBOARD_H_
#define ZOBIRA_TERMINAL_KEYBOARD_H_

#include <chrono>
#include <optional>
#include <span>
#include <vector>

#include "posix/waiting.h"
#include "terminal/key_decoder.h"

namespace zobira {

class Keyboard {
 public:
  using Clock = Waiting::Clock;

  // How long a sequence may pause between its bytes: the sequences of a
  // key press come in one piece, and a person expects Esc to act at once.
  static constexpr std::chrono::milliseconds kEscapeDelay{25};
  // How long a bracketed paste may pause before it counts as ended without
  // its closing mark: a terminal sends a paste in one go.
  static constexpr std::chrono::milliseconds kPasteQuiet{500};
  // The most bytes one read takes: what the system's terminal queue itself
  // holds (Linux's holds 4 KiB). A key is at least one byte.
  static constexpr size_t kMostRead = 4096;

  // Reads `fd` in the current locale, with the terminal's own key
  // `strings`; `waiting` must outlive the keyboard.
  Keyboard(int fd, Waiting& waiting, std::span<const KeyString> strings);

  // Counts the bytes already waiting as typed before the program had the
  // terminal, when its line discipline made a line feed of Enter. Call once,
  // when the terminal has just been put in raw mode.
  void count_typed_ahead();

  // Waits until bytes come, `deadline` passes or a signal is handled, and
  // returns the keys completed meanwhile, decoded from at most `most`
  // bytes. Throws SessionEnded (status 1) when the terminal has gone.
  std::vector<Key> wait(std::optional<Clock::time_point> deadline, size_t most = kMostRead);

  // Waits until `deadline` passes (if there is one) or a signal is
  // handled, reading nothing: keys typed meanwhile stay in the terminal's
  // queue. With `until_sent`, also until the terminal has sent bytes; tells
  // whether it has. Throws SessionEnded (status 1) when the terminal has
  // gone.
  bool pause(std::optional<Clock::time_point> deadline, bool until_sent = false);

  // The keys of what the terminal has sent and no one has read yet, without
  // waiting: `most` of them, or a few more where the last byte read
  // completes several; no more bytes are read than keys are still wanted.
  // Safe to call from a wait's handlers.
  std::vector<Key> take_sent(size_t most);

 private:
  void read(std::vector<Key>& keys, size_t most);

  int fd_;
  Waiting& waiting_;
  KeyTable table_;
  KeyDecoder decoder_;
  Clock::time_point last_byte_{};
};

}  // namespace zobira

#endif  // ZOBIRA_TERMINAL_KEYBOARD_H_
