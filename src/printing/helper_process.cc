#include "printing/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

#include "posix/posix_files.h"

namespace zobira {
namespace {

constexpr size_t kAnswerLimit = 64 * 1024;
constexpr char kInputEnded = 'E';
// Where the helper keeps its two sockets: every descriptor above is closed.
constexpr int kHelperInput = 3;
constexpr int kHelperControl = 4;

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

std::error_code last_error() { return {errno, std::generic_category()}; }

// The helper's side of its two sockets.
class ProcessChannel : public HelperChannel {
 public:
  size_t read(char* bytes, size_t limit) override {
    while (!refused_) {
      const ssize_t got = ::read(kHelperInput, bytes, limit);
      if (got < 0 && errno == EINTR) continue;
      return got > 0 && !refused_ ? static_cast<size_t>(got) : 0;
    }
    return 0;
  }

  bool input_ended() override {
    if (!ended_.has_value()) {
      char mark = 0;
      ssize_t got;
      while ((got = ::read(kHelperControl, &mark, 1)) < 0 && errno == EINTR) {
      }
      ended_ = got == 1 && mark == kInputEnded;
    }
    return *ended_ && !refused_;
  }

  void refuse_input() override {
    refused_ = true;
    // A reader waiting on the socket wakes; what the caller had written
    // goes, so that a caller waiting for room wakes too, to a broken pipe.
    ::shutdown(kHelperInput, SHUT_RD);
    char drop[4096];
    while (::read(kHelperInput, drop, sizeof drop) > 0) {
    }
  }

  void tell(std::string_view text) override {
    // A caller that has gone reads no answer.
    (void)write_all(kHelperControl, text);
  }

 private:
  bool refused_ = false;
  std::optional<bool> ended_;
};

// Puts the helper's sockets where it keeps them and closes every other
// descriptor but the standard three.
void keep_only(int input, int control) {
  const int high_input = fcntl(input, F_DUPFD, 10);
  const int high_control = fcntl(control, F_DUPFD, 10);
  dup2(high_input, kHelperInput);
  dup2(high_control, kHelperControl);
  close_range(kHelperControl + 1, ~0U, 0);
}

// What a helper starts with: no terminal, no folder of its caller's, the
// signals as a new program has them, and a write to a socket nobody reads
// fails instead of ending it.
void become_helper() {
  const int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
  if (null > 2) close(null);
  (void)!chdir("/");
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH})
    std::signal(signal, SIG_DFL);
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Runs in the new process: does the work, tells its answer, ends.
[[noreturn]] void run_helper(Helper::Bond bond, pid_t caller, int input, int control,
                             const Helper::Work& work) {
  keep_only(input, control);
  become_helper();
  if (bond == Helper::Bond::kAttached) {
    // Ends with the caller however the caller ends, SIGKILL included; a
    // caller that ended before this line leaves it to its new parent.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != caller) _exit(1);
  } else {
    setsid();
    const pid_t worker = fork();  // no longer a child of the caller's
    if (worker != 0) _exit(worker < 0 ? 1 : 0);
  }
  ProcessChannel channel;
  try {
    work(channel);
  } catch (...) {
    channel.tell("unexpected failure");
  }
  _exit(0);
}

}  // namespace

HelperProcess::HelperProcess(Waiting& waiting, Bond bond, const Work& work) : waiting_(waiting) {
  int input[2];
  int control[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) fail("socketpair");
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, control) != 0) {
    close(input[0]);
    close(input[1]);
    fail("socketpair");
  }
  const pid_t caller = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    for (const int fd : {input[0], input[1], control[0], control[1]}) close(fd);
    fail("fork");
  }
  if (pid == 0) run_helper(bond, caller, input[1], control[1], work);
  close(input[1]);
  close(control[1]);
  input_ = input[0];
  control_ = control[0];
  for (const int fd : {input_, control_}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  if (bond == Bond::kDetached) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  } else {
    pid_ = pid;
  }
}

HelperProcess::~HelperProcess() {
  if (input_ >= 0) close(input_);
  close(control_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

std::error_code HelperProcess::write(std::string_view bytes) {
  while (!bytes.empty()) {
    if (input_ < 0) return std::make_error_code(std::errc::broken_pipe);
    const ssize_t sent = ::send(input_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0) {
      bytes.remove_prefix(static_cast<size_t>(sent));
    } else if (errno == EAGAIN) {
      waiting_.wait(input_, POLLOUT);
    } else if (errno != EINTR) {
      return last_error();
    }
  }
  return {};
}

void HelperProcess::end_input() {
  if (input_ < 0) return;
  close(input_);
  input_ = -1;
  (void)::send(control_, &kInputEnded, 1, MSG_NOSIGNAL);
}

bool HelperProcess::wait_answer(Clock::time_point deadline) {
  const size_t before = answer_.size();
  for (;;) {
    read_answer();
    if (done_) return true;
    if (answer_.size() > before || Clock::now() >= deadline) return false;
    waiting_.wait(control_, POLLIN, deadline);
  }
}

void HelperProcess::read_answer() {
  char buffer[4096];
  while (!done_) {
    const ssize_t length = ::read(control_, buffer, sizeof buffer);
    if (length < 0 && errno == EINTR) continue;
    if (length < 0 && errno == EAGAIN) break;
    if (length <= 0) {
      done_ = true;
    } else if (answer_.size() < kAnswerLimit) {
      answer_.append(buffer, static_cast<size_t>(length));
    }
  }
}

}  // namespace zobira
