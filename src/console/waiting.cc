#include "console/waiting.h"

#include <poll.h>

#include <cerrno>
#include <iterator>
#include <system_error>

#include "console/terminal.h"

namespace zobira {
namespace {

constexpr int kHandledSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH};

volatile std::sig_atomic_t g_ending_signal = 0;
volatile std::sig_atomic_t g_resized = 0;

extern "C" void note_signal(int signal) {
  if (signal == SIGWINCH) {
    g_resized = 1;
  } else {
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
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a signal must end the wait it interrupts
  sigemptyset(&held_);
  for (size_t i = 0; i < std::size(kHandledSignals); ++i) {
    const int signal = kHandledSignals[i];
    sigaction(signal, &action, &saved_actions_[i]);
    if (saved_actions_[i].sa_handler == SIG_IGN) sigaction(signal, &saved_actions_[i], nullptr);
    sigaddset(&held_, signal);
  }
  sigprocmask(SIG_BLOCK, &held_, &saved_mask_);
  waiting_ = saved_mask_;
  for (const int signal : kHandledSignals) sigdelset(&waiting_, signal);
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
  const int ready = ppoll(&watched, 1, deadline ? &limit : nullptr, &waiting_);
  if (ready < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "ppoll");
  handle_signals();
  return ready > 0 ? watched.revents : 0;
}

// What the signals let through by a wait have asked for: the end of the
// session, or a redraw at the new size.
void Waiting::handle_signals() {
  if (g_ending_signal != 0) throw SessionEnded(128 + g_ending_signal, "ended by a signal");
  if (g_resized != 0) {
    g_resized = 0;
    if (on_resize_) on_resize_();
  }
}

}  // namespace zobira
