/*
 * Turns the bytes waiting on a terminal's descriptor into keys. Each wait lasts until input, a
 * handled signal, or the earliest of the caller's deadline and the decoder's two time limits.
 * Input goes through one read into the decoder; without input, an expired limit releases what the
 * decoder held back.
 */
#include "terminal/keyboard.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/terminal.h"

namespace zobira {
namespace {

constexpr int kLostTerminal = 1;  // exit status when the terminal has gone away

}  // namespace

// Members initialise in declaration order, so table_ must stay declared before decoder_, which is
// built from it.
Keyboard::Keyboard(int fd, Waiting& waiting, std::span<const KeyString> strings)
    : fd_(fd), waiting_(waiting), table_(strings), decoder_(table_) {}

void Keyboard::count_typed_ahead() {
  int waiting_bytes = 0;
  // FIONREAD only counts the bytes; they stay queued for a later wait to read.
  if (ioctl(fd_, FIONREAD, &waiting_bytes) == 0 && waiting_bytes > 0) {
    decoder_.typed_ahead(static_cast<size_t>(waiting_bytes));
  }
}

std::vector<Key> Keyboard::wait(std::optional<Clock::time_point> deadline) {
  std::vector<Key> keys;
  std::optional<Clock::time_point> until = deadline;
  const auto no_later_than = [&until](Clock::time_point time) {
    until = until ? std::min(*until, time) : time;
  };
  const bool held = decoder_.pending();
  const bool pasting = decoder_.in_paste();
  // With 10 ms gone since the last byte, this leaves 15 ms to wait, even without a deadline.
  if (held) no_later_than(last_byte_ + kEscapeDelay);
  if (pasting) no_later_than(last_byte_ + kPasteQuiet);
  if (waiting_.wait(fd_, POLLIN, until) != 0) {
    read(keys);
    return keys;
  }
  // The caller's deadline or a signal may have ended the wait early, so each limit is checked
  // against the clock.
  const Clock::time_point now = Clock::now();
  if (held && now >= last_byte_ + kEscapeDelay) {
    for (const Key key : decoder_.flush_pending()) keys.push_back(key);
  }
  if (pasting && now >= last_byte_ + kPasteQuiet) {
    for (const Key key : decoder_.end_paste()) keys.push_back(key);
  }
  return keys;
}

// One read of what the terminal has sent: poll found it ready, so the read
// does not wait.
void Keyboard::read(std::vector<Key>& keys) {
  char bytes[4096];
  const ssize_t got = ::read(fd_, bytes, sizeof bytes);
  // Returning here leaves last_byte_ alone, so an empty read extends neither limit.
  if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  if (got <= 0) throw SessionEnded(kLostTerminal, "the terminal has gone away", true);
  last_byte_ = Clock::now();
  decoder_.feed({bytes, static_cast<size_t>(got)}, [&keys](Key key) { keys.push_back(key); });
}

}  // namespace zobira
