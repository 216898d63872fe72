#include "posix/helper_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

#include "posix/posix_files.h"

namespace zobira {
namespace {

constexpr size_t kAnswerLimit = 4096;

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// What a helper starts with: no terminal, the signals as a new program has
// them, and a write to a pipe nobody reads fails instead of ending it.
void become_helper() {
  const int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
  if (null > 2) close(null);
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH})
    std::signal(signal, SIG_DFL);
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Runs in the new process: does the work, tells its answer, ends.
[[noreturn]] void run_helper(HelperProcess::Bond bond, pid_t caller, int answer, int unused,
                             const std::function<std::string()>& work) {
  close(unused);
  become_helper();
  if (bond == HelperProcess::Bond::kAttached) {
    // Ends with the caller however the caller ends, SIGKILL included; a
    // caller that ended before this line leaves it to its new parent.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != caller) _exit(1);
  } else {
    setsid();
    const pid_t worker = fork();  // no longer a child of the caller's
    if (worker != 0) _exit(worker < 0 ? 1 : 0);
  }
  std::string said;
  try {
    said = work();
  } catch (...) {
    said = "unexpected failure";
  }
  (void)write_all(answer, said);  // a caller that has gone reads no answer
  _exit(0);
}

}  // namespace

HelperProcess::HelperProcess(Bond bond, const std::function<std::string()>& work) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) fail("pipe2");
  const pid_t caller = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    fail("fork");
  }
  if (pid == 0) run_helper(bond, caller, pipe_fds[1], pipe_fds[0], work);
  close(pipe_fds[1]);
  answer_fd_ = pipe_fds[0];
  fcntl(answer_fd_, F_SETFL, fcntl(answer_fd_, F_GETFL) | O_NONBLOCK);
  if (bond == Bond::kDetached) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  } else {
    pid_ = pid;
  }
}

HelperProcess::~HelperProcess() {
  close(answer_fd_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

bool HelperProcess::read_answer() {
  char buffer[512];
  while (!done_) {
    const ssize_t length = read(answer_fd_, buffer, sizeof buffer);
    if (length < 0 && errno == EINTR) continue;
    if (length < 0 && errno == EAGAIN) break;
    if (length <= 0) {
      done_ = true;
    } else if (answer_.size() < kAnswerLimit) {
      answer_.append(buffer, static_cast<size_t>(length));
    }
  }
  return done_;
}

}  // namespace zobira
