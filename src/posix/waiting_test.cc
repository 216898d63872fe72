#include "posix/waiting.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "console/terminal.h"
#include "phases/name_list.h"

namespace zobira {
namespace {

// Sends `signal` to the calling thread `after` from now, from a thread of
// its own.
class LateSignal {
 public:
  LateSignal(int signal, std::chrono::milliseconds after)
      : thread_([target = pthread_self(), signal, after] {
          std::this_thread::sleep_for(after);
          pthread_kill(target, signal);
        }) {}
  ~LateSignal() { thread_.join(); }

 private:
  std::thread thread_;
};

int status_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const SessionEnded& ended) {
    return ended.exit_status();
  }
  return -1;
}

// A pipe that never brings anything: a read of it waits for ever.
struct Silence {
  Silence() {
    if (pipe(fds) != 0) std::abort();
  }
  ~Silence() {
    close(fds[1]);
    if (fds[0] >= 0) close(fds[0]);
  }
  int fds[2];
};

// An ending signal that comes before a wait ends it at once, whatever the
// wait waits for.
TEST(WaitingTest, AnEndingSignalBeforeAWaitEndsTheSession) {
  Waiting waiting;
  Silence silence;
  raise(SIGTERM);
  EXPECT_EQ(128 + SIGTERM, status_of([&] { waiting.wait(silence.fds[0], POLLIN); }));
}

// A list read that never answers is cut short by an ending signal: the list
// ends there, and the session with the next wait.
TEST(WaitingTest, AnEndingSignalCutsAHangingListReadShort) {
  Waiting waiting;
  Silence silence;
  name_list list(silence.fds[0]);
  silence.fds[0] = -1;  // the list closes it
  list_text entry = "kept";
  {
    const LateSignal hang_up(SIGHUP, std::chrono::milliseconds(50));
    EXPECT_FALSE(read_entry(list, entry));
  }
  EXPECT_STREQ("kept", entry);
  EXPECT_EQ(128 + SIGHUP, status_of([&] { waiting.check(); }));
}

// A resize gets through only in a wait, and a read outside one is not cut
// short by it.
TEST(WaitingTest, AResizeWaitsForAWait) {
  Waiting waiting;
  int resizes = 0;
  waiting.on_resize([&] { ++resizes; });
  Silence silence;
  raise(SIGWINCH);
  EXPECT_EQ(0, resizes);
  waiting.wait(silence.fds[0], POLLIN, Waiting::Clock::now());
  EXPECT_EQ(1, resizes);
}

}  // namespace
}  // namespace zobira
