// The one wait of the unit tests for something another process does: looks
// every millisecond at first, then every tenth of the time waited so far (at
// most every 50 ms), until `condition` holds or `limit` has passed; gives
// whether it held. Tests of the program's own waits use the virtual clock
// instead.
#ifndef ZOBIRA_TESTS_SUPPORT_WAIT_UNTIL_H_
#define ZOBIRA_TESTS_SUPPORT_WAIT_UNTIL_H_

#include <algorithm>
#include <chrono>
#include <thread>

namespace zobira {

template <typename Condition>
bool wait_until(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  using std::chrono::milliseconds;
  const auto start = std::chrono::steady_clock::now();
  while (!condition()) {
    const auto waited = std::chrono::steady_clock::now() - start;
    if (waited > limit) return false;
    std::this_thread::sleep_for(
        std::clamp<std::chrono::nanoseconds>(waited / 10, milliseconds(1), milliseconds(50)));
  }
  return true;
}

}  // namespace zobira

#endif  // ZOBIRA_TESTS_SUPPORT_WAIT_UNTIL_H_
