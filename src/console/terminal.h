// What the console needs of a terminal: show the screen, read one key in PC
// codes, wait, and ring the bell. A terminal keeps no text semantics of its
// own; the console decides what every byte does.
#ifndef ZOBIRA_CONSOLE_TERMINAL_H_
#define ZOBIRA_CONSOLE_TERMINAL_H_

#include <stdexcept>

#include "console/key_codes.h"
#include "console/screen.h"

namespace zobira {

// Thrown by a terminal when the session has to end at once (a signal, or the
// terminal has gone away). It unwinds the phases; main turns it into the
// process's exit status after the terminal has been restored, and tells
// `why` on standard error where `told` (a signal's end goes without a word).
class SessionEnded : public std::runtime_error {
 public:
  SessionEnded(int exit_status, const char* why, bool told = false)
      : std::runtime_error(why), exit_status_(exit_status), told_(told) {}
  int exit_status() const { return exit_status_; }
  bool told() const { return told_; }

 private:
  int exit_status_;
  bool told_;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Makes the terminal show `screen`, cursor included.
  virtual void show(const Screen& screen) = 0;
  // Waits for the next key; keys typed earlier come first, in order.
  virtual Key read_key() = 0;
  // Waits `ms` milliseconds; keys typed meanwhile stay queued.
  virtual void sleep_ms(int ms) = 0;
  virtual void bell() = 0;
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_TERMINAL_H_
