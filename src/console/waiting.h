// How the program waits. Every wait sleeps in ppoll() on the one descriptor
// it waits for, and only there do the signals that end a session (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT) and the terminal's resize (SIGWINCH) get
// through; elsewhere they are held back, so that no signal lands in the
// middle of drawing or printing. An ending signal throws SessionEnded with
// status 128 + the signal; a resize calls the resize handler.
#ifndef ZOBIRA_CONSOLE_WAITING_H_
#define ZOBIRA_CONSOLE_WAITING_H_

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>

namespace zobira {

class Waiting {
 public:
  using Clock = std::chrono::steady_clock;

  // Takes over the signals until destroyed. A signal the caller chose to
  // ignore stays ignored. At most one may exist at a time.
  Waiting();
  ~Waiting();
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;

  // Called from a wait whenever the terminal has been resized.
  void on_resize(std::function<void()> handler) { on_resize_ = std::move(handler); }

  // Waits until `fd` is ready for `events` (POLLIN, POLLOUT), until
  // `deadline` if there is one, or until a signal comes. Returns the events
  // that came, 0 when none did; throws SessionEnded for an ending signal and
  // std::system_error when the system cannot wait.
  short wait(int fd, short events, std::optional<Clock::time_point> deadline = std::nullopt);

 private:
  void handle_signals();

  std::function<void()> on_resize_;
  sigset_t held_{};     // the signals held back outside the waits
  sigset_t waiting_{};  // the mask while waiting
  sigset_t saved_mask_{};
  struct sigaction saved_actions_[5]{};
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_WAITING_H_
