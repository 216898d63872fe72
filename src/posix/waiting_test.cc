#include "posix/waiting.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "console/terminal.h"
#include "posix/posix_files.h"
#include "wait_until.h"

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

// Sends SIGCONT to this process once it has stopped, from a process of its
// own, as a shell's fg does. (Where the system discards the stop, as it
// does in an orphaned process group, there is nothing to continue.)
class Continuer {
 public:
  Continuer() : pid_(fork()) {
    if (pid_ != 0) return;
    const std::string stat = "/proc/" + std::to_string(getppid()) + "/stat";
    const bool stopped = wait_until(
        [&stat] {
          std::ifstream file(stat);
          std::string text((std::istreambuf_iterator<char>(file)), {});
          const size_t state = text.rfind(')') + 2;
          return state < text.size() && text[state] == 'T';
        },
        std::chrono::seconds(5));
    if (stopped) kill(getppid(), SIGCONT);
    _exit(0);
  }
  ~Continuer() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_;
};

// A stop during a list read that waits (a file system that hangs; a pipe
// stands in for it here) is taken at once, the terminal given back and
// taken again, and the read goes on to what the file brings later.
TEST(WaitingTest, AStopDuringAHangingReadIsTakenAndTheReadGoesOn) {
  Waiting waiting;
  std::vector<std::string> calls;
  waiting.on_stop([&] { calls.push_back("stop"); });
  waiting.on_continue([&] { calls.push_back("continue"); });
  Silence silence;
  const Continuer continuer;
  std::thread late([&, target = pthread_self()] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(target, SIGTSTP);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (write(silence.fds[1], "Al\n", 3) != 3) std::abort();
  });
  PosixFile list(silence.fds[0], [&waiting](int fd, char* bytes, size_t size) {
    return waiting.read(fd, bytes, size);
  });
  silence.fds[0] = -1;  // the list closes it
  char bytes[16];
  const SequentialFile::Read read = list.read(bytes, sizeof bytes);
  late.join();
  EXPECT_FALSE(read.error);
  EXPECT_EQ("Al\n", std::string(bytes, read.size));
  EXPECT_EQ((std::vector<std::string>{"stop", "continue"}), calls);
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
