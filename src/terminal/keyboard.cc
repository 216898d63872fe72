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

std::vector<Key> Keyboard::wait(std::optional<Clock::time_point> deadline, size_t most) {
  std::vector<Key> keys;
  std::optional<Clock::time_point> until = deadline;
  const auto no_later_than = [&until](Clock::time_point time) {
    until = until ? std::min(*until, time) : time;
  };
  const bool held = decoder_.pending();
  const bool pasting = decoder_.in_paste();
  if (held) no_later_than(last_byte_ + kEscapeDelay);
  if (pasting) no_later_than(last_byte_ + kPasteQuiet);
  if (waiting_.wait(fd_, POLLIN, until) != 0) {
    read(keys, most);
    return keys;
  }
  const Clock::time_point now = Clock::now();
  if (held && now >= last_byte_ + kEscapeDelay) {
    for (const Key key : decoder_.flush_pending()) keys.push_back(key);
  }
  if (pasting && now >= last_byte_ + kPasteQuiet) {
    for (const Key key : decoder_.end_paste()) keys.push_back(key);
  }
  return keys;
}

bool Keyboard::pause(std::optional<Clock::time_point> deadline, bool until_sent) {
  // Watched for no event, the terminal still tells a hang-up or an error.
  const short events = waiting_.wait(fd_, until_sent ? POLLIN : 0, deadline);
  if (events & (POLLHUP | POLLERR | POLLNVAL)) {
    throw SessionEnded(kLostTerminal, "the terminal has gone away", true);
  }
  return (events & POLLIN) != 0;
}

std::vector<Key> Keyboard::take_sent(size_t most) {
  std::vector<Key> keys;
  int sent = 0;
  while (keys.size() < most && ioctl(fd_, FIONREAD, &sent) == 0 && sent > 0) {
    read(keys, most - keys.size());
  }
  return keys;
}

// One read of what the terminal has sent, when it is there now: a handler
// called during the wait that found it may have taken it already.
void Keyboard::read(std::vector<Key>& keys, size_t most) {
  pollfd ready{fd_, POLLIN, 0};
  if (::poll(&ready, 1, 0) <= 0) return;
  char bytes[kMostRead];
  const ssize_t got = ::read(fd_, bytes, std::min(sizeof bytes, most));
  if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  if (got <= 0) throw SessionEnded(kLostTerminal, "the terminal has gone away", true);
  last_byte_ = Clock::now();
  decoder_.feed({bytes, static_cast<size_t>(got)}, [&keys](Key key) { keys.push_back(key); });
}

}  // namespace zobira
