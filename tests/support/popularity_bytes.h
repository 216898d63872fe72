// Popularity tables written out byte by byte the way tools/make-name-lists
// writes them, for the tests of their readers and of what reads them.
#ifndef ZOBIRA_TESTS_SUPPORT_POPULARITY_BYTES_H_
#define ZOBIRA_TESTS_SUPPORT_POPULARITY_BYTES_H_

#include <cstdint>
#include <initializer_list>
#include <string>

namespace zobira {

// An unsigned LEB128 number.
inline std::string number(uint64_t value) {
  std::string out;
  for (; value >= 0x80; value >>= 7) out += static_cast<char>((value & 0x7F) | 0x80);
  return out + static_cast<char>(value);
}

// One entry: its sex, name, rank and births, one a year.
inline std::string entry(char sex, const std::string& name, int rank,
                         std::initializer_list<int64_t> births) {
  std::string out = std::string(1, sex) + static_cast<char>(name.size()) + name + number(rank);
  int64_t before = 0;
  for (int64_t count : births) {
    const int64_t change = count - before;
    out += number(change >= 0 ? 2 * change : -2 * change - 1);
    before = count;
  }
  return out;
}

// The whole table: its header, then `entries` (which hold `count` entries).
inline std::string table(uint64_t first_year, int years, int count, const std::string& entries) {
  return "ZOBIRA POPULARITY 1\n" + number(first_year) + number(years) + number(count) + entries;
}

}  // namespace zobira

#endif  // ZOBIRA_TESTS_SUPPORT_POPULARITY_BYTES_H_
