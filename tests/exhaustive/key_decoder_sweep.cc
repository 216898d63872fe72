// Feeds the key decoder every sequence of one to four bytes, in a UTF-8 and
// in the C locale, and checks after each that every key is a PC key, that
// no sequence gives more keys than it has bytes, and that after it (and a
// pause, where the decoder holds bytes) a key arrives whole: no sequence
// swallows the key after it. The sequences share their beginnings: the
// decoder is copied at every byte, and the first bytes are shared out
// among threads.
#include <gtest/gtest.h>
#include <locale.h>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "console/key_decoder.h"

namespace zobira {
namespace {

constexpr int kLongest = 4;
constexpr uint8_t kSentinel = 'A';  // a final byte, which a held sequence would take

// The scan codes of the PC's extended keys, and scan::kNone.
std::bitset<256> pc_scan_codes() {
  std::bitset<256> codes;
  const int singles[] = {0,   1,   3,   14,  15,  55,  71,  72,  73,  74,  75,  76,  77,  78,
                         79,  80,  81,  82,  83,  115, 116, 117, 118, 119, 132, 133, 134, 135,
                         136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149,
                         150, 151, 152, 153, 155, 157, 159, 160, 161, 162, 163, 164, 165, 166};
  for (const int code : singles) codes.set(code);
  const struct {
    int first, last;
  } runs[] = {{16, 28}, {30, 41}, {43, 53}, {59, 68}, {84, 113}, {120, 131}};
  for (const auto& run : runs) {
    for (int code = run.first; code <= run.last; ++code) codes.set(code);
  }
  return codes;
}

// Some strings a terminal's terminfo entry gives, so that they are swept
// too: ones the grammar reads alike, and ones it reads otherwise.
const KeyString kTerminalStrings[] = {
    {"\x1bOA", {0, scan::kUp}},          {"\x1b[1;5D", {0, scan::kCtrlLeft}},
    {"\x1b\t", {0, scan::kShiftTab}},    {"\x1b[25~", {0, scan::kShiftF1}},
    {"\x1b[[A", {0, scan::kF1}},         {"\x1bOu", {0, scan::kCentre}},
    {"\x1b[2$", {0, scan::kInsert}},     {"\x1b[M", {0, scan::kNone}},
};

// What the sweep of one locale found wrong, the first few times.
struct Findings {
  std::atomic<long> count{0};
  std::mutex mutex;
  std::vector<std::string> first;

  void add(const uint8_t* bytes, int length, const char* what) {
    if (count.fetch_add(1) >= 10) return;
    std::string text;
    char hex[4];
    for (int i = 0; i < length; ++i) {
      std::snprintf(hex, sizeof hex, "%02x ", bytes[i]);
      text += hex;
    }
    const std::lock_guard<std::mutex> lock(mutex);
    first.push_back(text + what);
  }
};

class Sweep {
 public:
  Sweep(const KeyTable& table, Findings& findings)
      : table_(table), findings_(findings), codes_(pc_scan_codes()) {}

  // Every sequence that begins with `first`.
  void from(uint8_t first) {
    bytes_[0] = first;
    KeyDecoder decoder(table_);
    step(decoder, 1, 0);
  }

 private:
  // `decoder` has taken bytes_[0, depth - 1) and given `given` keys;
  // takes bytes_[depth - 1] and goes deeper.
  void step(KeyDecoder& decoder, int depth, int given) {
    given += check_keys(decoder.take(bytes_[depth - 1]), depth);
    if (depth < kLongest) {
      for (int next = 0; next < 256; ++next) {
        bytes_[depth] = static_cast<uint8_t>(next);
        KeyDecoder copy = decoder;
        step(copy, depth + 1, given);
      }
    }
    check_end(decoder, depth, given);
  }

  int check_keys(const Keys& keys, int depth) {
    for (const Key key : keys) {
      if (key.code != 0 ? key.scan != 0 : !codes_[key.scan]) {
        findings_.add(bytes_, depth, "gives a key the PC lacks");
      }
    }
    return static_cast<int>(keys.size());
  }

  // After the sequence and a pause, nothing is held, and the sentinel comes
  // whole; where nothing was held, the pause gives nothing.
  void check_end(KeyDecoder& decoder, int depth, int given) {
    const bool pending = decoder.pending();
    const Keys flushed = decoder.flush_pending();
    if (!pending && !flushed.empty()) findings_.add(bytes_, depth, "a pause gives keys");
    given += check_keys(flushed, depth);
    if (given > depth) findings_.add(bytes_, depth, "gives more keys than bytes");
    if (decoder.pending()) findings_.add(bytes_, depth, "holds bytes after a pause");
    const Keys after = decoder.take(kSentinel);
    if (after.size() != 1 || after.begin()->code != kSentinel || decoder.pending()) {
      findings_.add(bytes_, depth, "swallows the key after it");
    }
  }

  const KeyTable& table_;
  Findings& findings_;
  const std::bitset<256> codes_;
  uint8_t bytes_[kLongest] = {};
};

// Sweeps every sequence in `locale_name`, the first bytes shared out among
// the processors.
void sweep_locale(const char* locale_name) {
  Findings findings;
  std::atomic<int> next_first{0};
  auto work = [&] {
    const locale_t locale = newlocale(LC_ALL_MASK, locale_name, nullptr);
    ASSERT_NE(nullptr, locale) << locale_name;
    const locale_t old = uselocale(locale);
    {
      const KeyTable table(kTerminalStrings);
      Sweep sweep(table, findings);
      for (int first = next_first++; first < 256; first = next_first++) {
        sweep.from(static_cast<uint8_t>(first));
      }
    }
    uselocale(old);
    freelocale(locale);
  };
  std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()));
  for (std::thread& thread : threads) thread = std::thread(work);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(0, findings.count.load()) << locale_name;
  for (const std::string& finding : findings.first) ADD_FAILURE() << finding;
}

TEST(KeyDecoderSweep, EverySequenceInUtf8GivesPcKeysAndSwallowsNothing) {
  sweep_locale("C.UTF-8");
}

TEST(KeyDecoderSweep, EverySequenceInTheCLocaleGivesPcKeysAndSwallowsNothing) {
  sweep_locale("C");
}

}  // namespace
}  // namespace zobira
