// How the program waits. Every wait sleeps in ppoll() on the one descriptor
// it waits for. The signals that end a session (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT) get through at any time: they are noted, cut short the system
// call they interrupt, and end the session at the next wait, which throws
// SessionEnded with status 128 + the signal. The terminal's resize
// (SIGWINCH), a stop from job control (SIGTSTP) and the continue after a
// stop (SIGCONT) get through only in a wait, so that none lands in the
// middle of drawing or printing, and call their handlers there. A read of a
// file that may never answer (read()) and a look between two batches of long
// work (attend()) count as waits too.
#ifndef ZOBIRA_POSIX_WAITING_H_
#define ZOBIRA_POSIX_WAITING_H_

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
  // Called from a wait on SIGTSTP, before the process stops: the terminal
  // is to be given back.
  void on_stop(std::function<void()> handler) { on_stop_ = std::move(handler); }
  // Called from a wait once the process goes on after a stop: the terminal
  // is to be taken again.
  void on_continue(std::function<void()> handler) { on_continue_ = std::move(handler); }

  // Waits until `fd` is ready for `events` (POLLIN, POLLOUT), until
  // `deadline` if there is one, or until a signal comes. Returns the events
  // that came, 0 when none did; throws SessionEnded for an ending signal and
  // std::system_error when the system cannot wait.
  short wait(int fd, short events, std::optional<Clock::time_point> deadline = std::nullopt);

  // A wait that takes no time: for work that goes on long without a wait,
  // called at least every tenth of a second of it. Ends the session on an
  // ending signal, takes a stop and handles a resize.
  void attend();

  // read(2) of a file that may hang (a list on a network file system), as a
  // wait: an ending signal or a stop cuts it short; the first ends the
  // session (SessionEnded), the second is taken and the read tried again.
  // Returns what read(2) returns, with errno.
  long read(int fd, char* bytes, size_t size);

 private:
  // Throws SessionEnded if an ending signal has come.
  void check() const;
  void handle_signals();
  void stop();

  std::function<void()> on_resize_;
  std::function<void()> on_stop_;
  std::function<void()> on_continue_;
  sigset_t ending_{};   // the signals that end a session
  sigset_t held_{};     // the signals held back outside the waits
  sigset_t waiting_{};  // the mask while waiting
  sigset_t reading_{};  // the mask while reading a file: stops get through
  sigset_t saved_mask_{};
  struct sigaction saved_actions_[7]{};
};

}  // namespace zobira

#endif  // ZOBIRA_POSIX_WAITING_H_
