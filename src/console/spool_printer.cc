/*
 * Bytes written gather in `batch_`, and `hand_over()` pushes them through a non-blocking pipe to a
 * child process, sleeping in `Waiting` when the pipe is full. The first write or `open()` spawns
 * the child; `finish()` flushes, closes the pipe, reaps the child and words the outcome. `state_`
 * tells whether there is a child to end, while `failure_` can be set during printing: from then on
 * bytes are dropped, but `finish()` still closes and reaps.
 */
#include "console/spool_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

namespace zobira {
namespace {

constexpr size_t kMessageLimit = 4096;

// The first non-empty line of `text`, without its line end.
std::string first_line(std::string_view text) {
  for (;;) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    // The npos test must come before the cut below: npos + 1 is 0, so nothing would be removed and
    // the loop would never end. With "\r\nlp: no\n" the first pass trims to nothing and the second
    // returns "lp: no".
    if (!line.empty() || end == std::string_view::npos) return std::string(line);
    text.remove_prefix(end + 1);
  }
}

// Spawn settings: lp gets no blocked signals and the default SIGPIPE, whatever
// this program holds back or ignores.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes_, &signals);
    // The same set serves twice: empty as the mask, then with SIGPIPE as the signals to reset. An
    // ignored signal stays ignored across exec, so lp would otherwise inherit what `start()` sets.
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes_, &signals);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// lp's standard input from `input`, its output and errors to `messages`.
class SpawnFiles {
 public:
  SpawnFiles(int input, int messages) {
    posix_spawn_file_actions_init(&actions_);
    // The copies dup2 makes don't carry close-on-exec, so they survive into lp while the originals
    // close.
    posix_spawn_file_actions_adddup2(&actions_, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions_, messages, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions_, messages, STDERR_FILENO);
  }
  ~SpawnFiles() { posix_spawn_file_actions_destroy(&actions_); }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

SpoolPrinter::SpoolPrinter(Waiting& waiting, std::string program)
    : waiting_(waiting), program_(std::move(program)) {}

SpoolPrinter::~SpoolPrinter() { finish(); }

std::optional<std::string> SpoolPrinter::open() {
  if (state_ == State::kIdle) start();
  if (state_ == State::kFailed) return failure_;
  return std::nullopt;
}

void SpoolPrinter::write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (state_ == State::kIdle) start();
  // A broken pipe leaves the state at kPrinting, so `failure_` has to be tested as well.
  if (state_ != State::kPrinting || !failure_.empty()) return;
  batch_.append(bytes);
  if (batch_.size() >= kBatch) hand_over();
}

void SpoolPrinter::hand_over() {
  if (state_ == State::kPrinting && failure_.empty()) send(batch_);
  batch_.clear();
}

void SpoolPrinter::start() {
  std::signal(SIGPIPE, SIG_IGN);  // a spooler that stops reading is an error, not our end
  int job[2] = {-1, -1};
  messages_ = memfd_create("lp-messages", MFD_CLOEXEC);
  // errno belongs to whichever call failed; if the first fails, no pipe is made and `job` keeps
  // its -1s.
  int error = messages_ < 0 || pipe2(job, O_CLOEXEC) != 0 ? errno : 0;
  if (error == 0) {
    const SpawnFiles files(job[0], messages_);
    const SpawnAttributes attributes;
    const char* const argv[] = {program_.c_str(), "-s", "-t", "zobira", nullptr};
    // The error number is the return value here, not errno.
    error = posix_spawnp(&pid_, program_.c_str(), files.get(), attributes.get(),
                         const_cast<char* const*>(argv), environ);
    // With our copy of the read end gone, writing after lp has quit gives EPIPE instead of filling
    // a pipe nobody reads.
    close(job[0]);
  }
  if (error != 0) {
    if (job[1] >= 0) close(job[1]);
    state_ = State::kFailed;
    failure_ = "can't start " + program_ + ": " + std::strerror(error);
    return;
  }
  input_ = job[1];
  // A blocking write would sleep outside `Waiting`, where the ending signals are held back.
  fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) | O_NONBLOCK);  // full: wait as told
  state_ = State::kPrinting;
}

// Writes all of `bytes` now, however the pipe takes them, waiting whenever
// it is full.
void SpoolPrinter::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(input_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      waiting_.wait(input_, POLLOUT);
      continue;
    }
    if (written < 0) {
      failure_ = program_ + " stopped taking the job: " + std::strerror(errno);
      return;
    }
    // A pipe may take only part: if 4 of 10 bytes go, the loop comes round with the other 6.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

std::optional<std::string> SpoolPrinter::finish(std::chrono::milliseconds patience) {
  std::string line;
  int status = 0;
  hand_over();
  if (state_ == State::kPrinting) {
    // lp sees the end of its input only now, so this has to precede the wait.
    close(input_);
    input_ = -1;
    if (!wait_for_spooler(patience, status)) {
      line = program_ + " had not ended " + std::to_string(patience.count() / 1000) +
             " s after the job; it is left to finish on its own";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      // lp's own words or status replace an earlier broken-pipe failure; after exit status 0 that
      // failure stands.
      const std::string said = spooler_message();
      failure_ = said.empty()
                     ? program_ + " ended with status " + std::to_string(WEXITSTATUS(status))
                     : said;
    } else if (WIFSIGNALED(status)) {
      failure_ = program_ + " was ended by signal " + std::to_string(WTERMSIG(status));
    }
  }
  // An unused printer stays idle and can still start later.
  if (state_ != State::kIdle) state_ = State::kFinished;
  if (messages_ >= 0) close(messages_);
  messages_ = -1;
  if (!failure_.empty()) line = "printing failed: " + failure_;
  if (line.empty()) return std::nullopt;
  return line;
}

void SpoolPrinter::abandon() {
  // Emptied first, since `finish()` would otherwise send the batch and might wait on a full pipe.
  batch_.clear();
  finish(std::chrono::milliseconds::zero());
}

// Waits for the spooler to end, at most `patience`, sleeping in poll() on
// its pidfd; false when it has not ended by then.
bool SpoolPrinter::wait_for_spooler(std::chrono::milliseconds patience, int& status) const {
  const int process = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (process >= 0) {
    pollfd ended{process, POLLIN, 0};
    int ready;
    do {
      ready = poll(&ended, 1, static_cast<int>(patience.count()));
    } while (ready < 0 && errno == EINTR);
    close(process);
    // lp is not reaped here and keeps running.
    if (ready == 0) return false;
  }
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

std::string SpoolPrinter::spooler_message() const {
  std::string text(kMessageLimit, '\0');
  // lp writes through a shared file offset, which now stands after its text, so the read names
  // offset 0 itself.
  const ssize_t length = pread(messages_, text.data(), text.size(), 0);
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return first_line(text);
}

}  // namespace zobira
