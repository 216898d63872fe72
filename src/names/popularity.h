// The popularity table beside the name lists (popularity.dat): for every name
// of the lettered lists, in the sex of its list, the births of each year and
// its rank in the latest year. docs/design.md gives the file's format.
#ifndef ZOBIRA_NAMES_POPULARITY_H_
#define ZOBIRA_NAMES_POPULARITY_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/system.h"

namespace zobira {

constexpr char kPopularityFile[] = "popularity.dat";

// One name in one sex's lists.
struct NameHistory {
  std::string name;             // as the lists write it: "Joshua"
  char sex = 'M';               // 'M' or 'F'
  int rank = 0;                 // in the latest year; 0 when it was not given then
  std::vector<int32_t> births;  // one a year, from the table's first year
};

class PopularityTable {
 public:
  // Reads a table from the bytes of its file. Gives none, with what is
  // wrong in `error`, when the bytes are not a whole table.
  static std::optional<PopularityTable> parse(std::string_view bytes, std::string& error);

  int first_year() const { return first_year_; }
  int last_year() const { return first_year_ + years_ - 1; }
  const std::vector<NameHistory>& entries() const { return entries_; }

  // The entry of `name` among the names of `sex`, letter case of A to Z
  // aside; none when the table has no such name.
  const NameHistory* find(std::string_view name, char sex) const;

  // Births of `entry` in `year`; 0 outside the table's years.
  int32_t births(const NameHistory& entry, int year) const;
  // Births of `entry` from `from` to `to`, both years included.
  int64_t births(const NameHistory& entry, int from, int to) const;

 private:
  int first_year_ = 0;
  int years_ = 0;
  std::vector<NameHistory> entries_;
  std::map<std::pair<std::string, char>, size_t> index_;  // lower-case name, sex
};

// How a name went over the table's last ten years, from the births of the
// year ten before its last year to those of its last: rose or fell by more
// than 5%, or about the same; new when it had none in that first year;
// none when it had none in either.
struct Trend {
  enum class Way { kRose, kFell, kSteady, kNew, kNone };
  Way way = Way::kNone;
  int from_year = 0;
  int to_year = 0;
  int32_t from = 0;
  int32_t to = 0;
};
constexpr int kTrendYears = 10;
Trend trend_of(const PopularityTable& table, const NameHistory& entry);

// Reads the table file in the folder `directory` of `system`. Gives none,
// with a line that names the file, the folder and what is wrong in `error`,
// when it cannot be read or is not a table.
std::optional<PopularityTable> read_popularity(System& system, const std::string& directory,
                                               std::string& error);

}  // namespace zobira

#endif  // ZOBIRA_NAMES_POPULARITY_H_
