// The one wait of the tests that watch another process (a helper, a
// sender): it looks every millisecond at first, then every tenth of the
// time waited so far, at most every 50 ms, for a generous time, so that a
// busy machine gives no false failure and a quick one no slow test.
#ifndef ZOBIRA_TESTS_SUPPORT_WAIT_UNTIL_H_
#define ZOBIRA_TESTS_SUPPORT_WAIT_UNTIL_H_

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace zobira {

// Waits until holds() is true, for at most `limit`; whether it came true.
inline bool wait_until(const std::function<bool()>& holds,
                       std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  while (!holds()) {
    const Clock::duration waited = Clock::now() - start;
    if (waited > limit) return false;
    std::this_thread::sleep_for(std::clamp<Clock::duration>(
        waited / 10, std::chrono::milliseconds(1), std::chrono::milliseconds(50)));
  }
  return true;
}

}  // namespace zobira

#endif  // ZOBIRA_TESTS_SUPPORT_WAIT_UNTIL_H_
