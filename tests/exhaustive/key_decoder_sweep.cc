// Feeds the key decoder every sequence of one to four bytes, in a UTF-8 and
// in the C locale, and checks after each that every key is a PC key, that
// no sequence gives more keys than it has bytes, and that after it (and a
// pause, where the decoder holds bytes) a key arrives whole: no sequence
// swallows the key after it.
//
// Sequences that bring the decoder to the same state go on alike, so each
// state is swept once for each number of bytes still to come: that takes
// the 2^32 sequences of a locale in well under a second.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "scoped_locale.h"
#include "terminal/key_decoder.h"

namespace zobira {
namespace {

constexpr int kLongest = 4;
constexpr uint8_t kSentinel = 'A';  // a final byte, which a held sequence would take

// The scan codes of the PC's extended keys, scan::kNone, and the mark of a
// typed character that code page 437 lacks.
std::bitset<256> pc_scan_codes() {
  std::bitset<256> codes;
  const int singles[] = {0,   1,   3,   14,  15,  55,  71,  72,  73,  74,  75,  76,  77,  78,
                         79,  80,  81,  82,  83,  115, 116, 117, 118, 119, 132, 133, 134, 135,
                         136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149,
                         150, 151, 152, 153, 155, 157, 159, 160, 161, 162, 163, 164, 165, 166};
  for (const int code : singles) codes.set(code);
  codes.set(kRefusedCharacter.scan);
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
    {"\x1bOA", {0, scan::kUp}},       {"\x1b[1;5D", {0, scan::kCtrlLeft}},
    {"\x1b\t", {0, scan::kShiftTab}}, {"\x1b[25~", {0, scan::kShiftF1}},
    {"\x1b[[A", {0, scan::kF1}},      {"\x1bOu", {0, scan::kCentre}},
    {"\x1b[2$", {0, scan::kInsert}},  {"\x1b[M", {0, scan::kNone}},
};

class Sweep {
 public:
  explicit Sweep(const KeyTable& table) : table_(table), codes_(pc_scan_codes()) {}

  // Sweeps every sequence from a fresh decoder; true if all is well.
  bool run() {
    const int surplus = from(KeyDecoder(table_), kLongest, 0);
    if (surplus > 0) report(0, "gives more keys than it has bytes");
    return findings_ == 0;
  }
  long states() const { return visited_; }

 private:
  // Sweeps every sequence of up to `left` more bytes after bytes_[0, depth),
  // which brought the decoder to `decoder`. Returns the most keys that any
  // of them gives beyond one for each byte, the pause after it included.
  int from(const KeyDecoder& decoder, int left, int depth) {
    auto& known = memo_[left];
    const std::string state = decoder.state();
    if (const auto it = known.find(state); it != known.end()) return it->second;
    ++visited_;
    int surplus = check_end(decoder, depth);
    if (left > 0) {
      for (int next = 0; next < 256; ++next) {
        bytes_[depth] = static_cast<uint8_t>(next);
        KeyDecoder copy = decoder;
        const int given = check_keys(copy.take(bytes_[depth]), depth + 1);
        surplus = std::max(surplus, given - 1 + from(copy, left - 1, depth + 1));
      }
    }
    known.emplace(state, surplus);
    return surplus;
  }

  int check_keys(const Keys& keys, int depth) {
    for (const Key key : keys) {
      if (key.code != 0 ? key.scan != 0 : !codes_[key.scan]) {
        report(depth, "gives a key the PC lacks");
      }
    }
    return static_cast<int>(keys.size());
  }

  // After the sequence and a pause, nothing is held, and the sentinel comes
  // whole; where nothing was held, the pause gives nothing. Returns the
  // keys the pause gives.
  int check_end(KeyDecoder decoder, int depth) {
    const bool pending = decoder.pending();
    const Keys flushed = decoder.flush_pending();
    if (!pending && !flushed.empty()) report(depth, "a pause gives keys");
    if (decoder.pending()) report(depth, "holds bytes after a pause");
    const Keys after = decoder.take(kSentinel);
    if (after.size() != 1 || after.begin()->code != kSentinel || decoder.pending()) {
      report(depth, "swallows the key after it");
    }
    return check_keys(flushed, depth);
  }

  void report(int depth, const char* what) {
    if (++findings_ > 10) return;
    std::string text;
    char hex[4];
    for (int i = 0; i < depth; ++i) {
      std::snprintf(hex, sizeof hex, "%02x ", bytes_[i]);
      text += hex;
    }
    ADD_FAILURE() << text << what;
  }

  const KeyTable& table_;
  const std::bitset<256> codes_;
  uint8_t bytes_[kLongest] = {};
  std::unordered_map<std::string, int> memo_[kLongest + 1];  // by bytes left
  long visited_ = 0;
  long findings_ = 0;
};

void sweep_locale(const char* locale_name) {
  const ScopedLocale locale(locale_name);
  const KeyTable table(kTerminalStrings);
  Sweep sweep(table);
  EXPECT_TRUE(sweep.run()) << locale_name;
  std::printf("%s: %ld decoder states swept\n", locale_name, sweep.states());
}

TEST(KeyDecoderSweep, EverySequenceInUtf8GivesPcKeysAndSwallowsNothing) { sweep_locale("C.UTF-8"); }

TEST(KeyDecoderSweep, EverySequenceInTheCLocaleGivesPcKeysAndSwallowsNothing) { sweep_locale("C"); }

}  // namespace
}  // namespace zobira
