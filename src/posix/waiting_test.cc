#include "posix/waiting.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "console/terminal.h"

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
