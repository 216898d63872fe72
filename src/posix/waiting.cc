#include "posix/waiting.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <system_error>

#include "console/terminal.h"

namespace zobira {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kHandledSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};

volatile std::sig_atomic_t g_ending_signal = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_continued = 0;

extern "C" void note_signal(int signal) {
  switch (signal) {
    case SIGWINCH:
      g_resized = 1;
      break;
    case SIGTSTP:
      g_stop = 1;
      break;
    case SIGCONT:
      g_continued = 1;
      break;
    default:
      g_ending_signal = signal;
  }
}

timespec as_timespec(Waiting::Clock::duration left) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  if (ns <= 0) return {0, 0};
  return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

Waiting::Waiting() {
  g_ending_signal = 0;
  g_resized = 0;
  g_stop = 0;
  g_continued = 0;
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a signal must end the call it interrupts
  sigemptyset(&ending_);
  for (const int signal : kEndingSignals) sigaddset(&ending_, signal);
  sigemptyset(&held_);
  for (size_t i = 0; i < std::size(kHandledSignals); ++i) {
    const int signal = kHandledSignals[i];
    sigaction(signal, &action, &saved_actions_[i]);
    if (saved_actions_[i].sa_handler == SIG_IGN) sigaction(signal, &saved_actions_[i], nullptr);
    if (!sigismember(&ending_, signal)) sigaddset(&held_, signal);
  }
  sigprocmask(SIG_BLOCK, &held_, &saved_mask_);
  sigprocmask(SIG_UNBLOCK, &ending_, nullptr);
  waiting_ = saved_mask_;
  for (const int signal : kHandledSignals) sigdelset(&waiting_, signal);
  sigprocmask(SIG_SETMASK, nullptr, &reading_);
  sigdelset(&reading_, SIGTSTP);
}

// Lets the held-back signals through (they only set flags now) before giving
// the signals back.
Waiting::~Waiting() {
  sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
  for (size_t i = 0; i < std::size(kHandledSignals); ++i) {
    sigaction(kHandledSignals[i], &saved_actions_[i], nullptr);
  }
}

short Waiting::wait(int fd, short events, std::optional<Clock::time_point> deadline) {
  pollfd watched{fd, events, 0};
  timespec limit{};
  if (deadline) limit = as_timespec(*deadline - Clock::now());
  // An ending signal that comes after the look at its flag waits, held,
  // for ppoll, which lets it through.
  sigprocmask(SIG_BLOCK, &ending_, nullptr);
  int ready = 0;
  int error = 0;
  if (g_ending_signal == 0) {
    ready = ppoll(&watched, 1, deadline ? &limit : nullptr, &waiting_);
    error = errno;
  }
  sigprocmask(SIG_UNBLOCK, &ending_, nullptr);
  if (ready < 0 && error != EINTR) throw std::system_error(error, std::generic_category(), "ppoll");
  handle_signals();
  return ready > 0 ? watched.revents : 0;
}

void Waiting::attend() { wait(-1, 0, Clock::now()); }

long Waiting::read(int fd, char* bytes, size_t size) {
  for (;;) {
    handle_signals();
    sigset_t held;
    sigprocmask(SIG_SETMASK, &reading_, &held);
    // A signal that came just before this look is taken at once; one that
    // comes between the look and the read waits for the next signal, a
    // window of a few instructions.
    ssize_t got = -1;
    int error = EINTR;
    if (g_stop == 0 && g_ending_signal == 0) {
      got = ::read(fd, bytes, size);
      error = errno;
    }
    sigprocmask(SIG_SETMASK, &held, nullptr);
    if (got >= 0 || error != EINTR) {
      handle_signals();
      errno = error;
      return got;
    }
  }
}

void Waiting::check() const {
  if (g_ending_signal != 0) throw SessionEnded(128 + g_ending_signal, "ended by a signal");
}

// What the signals let through by a wait have asked for: the end of the
// session, a stop, a redraw after a stop, or a redraw at the new size.
void Waiting::handle_signals() {
  check();
  if (g_stop != 0) {
    g_stop = 0;
    stop();
  }
  if (g_continued != 0) {
    g_continued = 0;
    if (on_continue_) on_continue_();
  }
  if (g_resized != 0) {
    g_resized = 0;
    if (on_resize_) on_resize_();
  }
}

// Gives the terminal back and stops the process as job control asked;
// returns once it goes on, with the terminal taken again.
void Waiting::stop() {
  if (on_stop_) on_stop_();
  struct sigaction stopping {};
  stopping.sa_handler = SIG_DFL;
  sigemptyset(&stopping.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stopping, &ours);
  sigset_t stop_signal;
  sigemptyset(&stop_signal);
  sigaddset(&stop_signal, SIGTSTP);
  raise(SIGTSTP);  // held until let through here, where it stops the process
  sigprocmask(SIG_UNBLOCK, &stop_signal, nullptr);
  sigprocmask(SIG_BLOCK, &stop_signal, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  // The SIGCONT that woke the process is handled here, at once.
  sigset_t continue_signal;
  sigemptyset(&continue_signal);
  sigaddset(&continue_signal, SIGCONT);
  const timespec no_time{0, 0};
  sigtimedwait(&continue_signal, nullptr, &no_time);
  g_continued = 1;
}

}  // namespace zobira
