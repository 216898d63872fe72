/*
 * Decodes a table of names and their yearly births from raw bytes, then answers lookups, sums and
 * trends from it. The parser runs on one FieldReader whose first error sticks, so fields can be
 * read in a row and failed() asked before the result is used. Entries stay in file order in a
 * vector, beside a map from lower-case name and sex to their position there. Births come as
 * changes from year to year and are summed while reading.
 */
#include "names/popularity.h"

#include <algorithm>
#include <limits>

#include "console/ascii.h"
#include "names/data_file.h"

namespace zobira {
namespace {

constexpr std::string_view kMagic = "ZOBIRA POPULARITY 1\n";
constexpr int kMostNameLetters = 18;
constexpr uint32_t kMostYears = 1000;
constexpr uint32_t kLastPossibleYear = 9999;

std::string lower_case(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = downcase(c);
  return lower;
}

// Takes the table's fields from its bytes in order; the first fault it
// meets is kept in `error`, and every read after it gives 0.
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  bool at_end() const { return at_ == bytes_.size(); }
  size_t left() const { return bytes_.size() - at_; }

  // Only the first call sticks, so a check on the 0 that a failed read gave can't hide the real
  // fault. The offset is where reading stands, past the bytes already taken: a wrong sex right
  // after a 24-byte header is told as byte 25.
  void fail(const std::string& what) {
    if (!failed()) error_ = what + " at byte " + std::to_string(at_);
  }

  // A mismatch moves nothing and records no error; the caller words that one itself.
  bool take(std::string_view expected) {
    if (failed()) return false;
    if (bytes_.substr(at_, expected.size()) != expected) return false;
    at_ += expected.size();
    return true;
  }

  unsigned char byte() {
    if (failed()) return 0;
    if (at_end()) {
      fail("cut short");
      return 0;
    }
    return static_cast<unsigned char>(bytes_[at_++]);
  }

  std::string_view text(size_t size) {
    if (failed() || size > left()) {
      fail("cut short");
      return {};
    }
    at_ += size;
    return bytes_.substr(at_ - size, size);
  }

  // An unsigned LEB128 number of at most 32 bits.
  uint32_t number() {
    uint64_t value = 0;
    // Seven bits a byte, lowest first: AC 02 is 44 + (2 << 7) = 300. Five bytes carry up to 35
    // bits, hence the 64-bit sum and the test against 32 bits: a fifth byte of 0F still fits, 10
    // does not.
    for (int shift = 0; shift < 35 && !failed(); shift += 7) {
      const unsigned char b = byte();
      value |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (b < 0x80) {
        if (value > std::numeric_limits<uint32_t>::max()) break;
        return static_cast<uint32_t>(value);
      }
    }
    fail("a number out of range");
    return 0;
  }

  // A change stored as an unsigned number: 0, 1, 2, 3 ... for 0, -1, 1, -2 ...
  int64_t change() {
    const uint32_t n = number();
    return (n & 1) ? -static_cast<int64_t>(n / 2) - 1 : static_cast<int64_t>(n / 2);
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
  std::string error_;
};

bool letters_only(std::string_view name) {
  for (char c : name) {
    if (!is_letter(c)) return false;
  }
  return !name.empty();
}

// One entry: its sex, its name, its rank and its births, one a year.
NameHistory read_entry(FieldReader& in, int years) {
  NameHistory entry;
  entry.sex = static_cast<char>(in.byte());
  if (entry.sex != 'M' && entry.sex != 'F') in.fail("a sex that is neither M nor F");
  const unsigned char size = in.byte();
  if (size > kMostNameLetters) in.fail("a name longer than 18 letters");
  entry.name = std::string(in.text(size));
  if (!in.failed() && !letters_only(entry.name)) in.fail("a name that is not letters A to Z");
  const uint32_t rank = in.number();
  if (rank > static_cast<uint32_t>(std::numeric_limits<int>::max())) in.fail("a rank too large");
  entry.rank = static_cast<int>(rank);
  entry.births.reserve(static_cast<size_t>(years));
  int64_t births = 0;
  for (int y = 0; y < years && !in.failed(); ++y) {
    // The running sum turns changes into births: 5, -5, 120000 gives 5, 0, 120000. The check after
    // each step keeps it within 32 bits, so the next change can't overflow it.
    births += in.change();
    if (births < 0 || births > std::numeric_limits<int32_t>::max()) {
      in.fail("births out of range");
    }
    entry.births.push_back(static_cast<int32_t>(births));
  }
  return entry;
}

}  // namespace

std::optional<PopularityTable> PopularityTable::parse(std::string_view bytes, std::string& error) {
  FieldReader in(bytes);
  if (!in.take(kMagic)) {
    error = "not a popularity table";
    return std::nullopt;
  }
  PopularityTable table;
  const uint32_t first_year = in.number();
  const uint32_t years = in.number();
  const uint32_t count = in.number();
  // Summed in 64 bits, as 4294967292 + 5 - 1 would wrap to 0 in 32 and pass. These limits also let
  // the casts to int below keep their values.
  if (!in.failed() && (first_year == 0 || years == 0 || years > kMostYears ||
                       uint64_t{first_year} + years - 1 > kLastPossibleYear)) {
    in.fail("years out of range");
  }
  // Every entry takes at least a byte for each field and each year.
  if (!in.failed() && count > in.left() / (4 + years)) in.fail("more entries than bytes");
  table.first_year_ = static_cast<int>(first_year);
  table.years_ = static_cast<int>(years);
  table.entries_.reserve(in.failed() ? 0 : count);
  for (uint32_t i = 0; i < count && !in.failed(); ++i) {
    NameHistory entry = read_entry(in, table.years_);
    if (in.failed()) break;
    const auto key = std::make_pair(lower_case(entry.name), entry.sex);
    // The index takes the position the entry is about to get, so this comes before the push_back,
    // which also moves the name away.
    if (!table.index_.emplace(key, table.entries_.size()).second) {
      in.fail(entry.name + " (" + entry.sex + ") a second time");
      break;
    }
    table.entries_.push_back(std::move(entry));
  }
  if (!in.failed() && !in.at_end()) in.fail("bytes after the last entry");
  if (in.failed()) {
    error = in.error();
    return std::nullopt;
  }
  return table;
}

// The pointer leads into this table, which must outlive it.
const NameHistory* PopularityTable::find(std::string_view name, char sex) const {
  const auto found = index_.find(std::make_pair(lower_case(name), sex));
  return found == index_.end() ? nullptr : &entries_[found->second];
}

int32_t PopularityTable::births(const NameHistory& entry, int year) const {
  if (year < first_year_ || year > last_year()) return 0;
  // Needs an entry of this table, with one number for each of its years: 2002 in a table from 2000
  // is index 2.
  return entry.births[static_cast<size_t>(year - first_year_)];
}

int64_t PopularityTable::births(const NameHistory& entry, int from, int to) const {
  int64_t sum = 0;
  for (int year = from; year <= to; ++year) sum += births(entry, year);
  return sum;
}

Trend trend_of(const PopularityTable& table, const NameHistory& entry) {
  constexpr double kSteady = 0.05;  // a change of at most 5% either way is none
  Trend trend;
  trend.to_year = table.last_year();
  // A table of fewer than eleven years falls back on its first: 2000 to 2002 compares 2000 with
  // 2002.
  trend.from_year = std::max(table.first_year(), trend.to_year - kTrendYears);
  trend.from = table.births(entry, trend.from_year);
  trend.to = table.births(entry, trend.to_year);
  if (trend.from == 0) {
    trend.way = trend.to > 0 ? Trend::Way::kNew : Trend::Way::kNone;
  } else {
    // `from` is not 0 here, so the division holds. 100 to 106 gives 0.06, a rise; 100 to 0 gives
    // -1, a fall.
    const double change = (static_cast<double>(trend.to) - trend.from) / trend.from;
    trend.way = change > kSteady    ? Trend::Way::kRose
                : change < -kSteady ? Trend::Way::kFell
                                    : Trend::Way::kSteady;
  }
  return trend;
}

std::optional<PopularityTable> read_popularity(System& system, const std::string& directory,
                                               std::string& error) {
  return read_data<PopularityTable>(system, directory, kPopularityFile, "the popularity table",
                                    error);
}

}  // namespace zobira
