#include "program/popularity_report.h"

#include <cstdint>
#include <optional>

#include "console/outside_text.h"
#include "posix/posix_system.h"
#include "program/session.h"

namespace zobira {
namespace {

// The chart's eight heights, lowest first; a decade without births is a space.
constexpr const char* kBlocks[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
constexpr const char* kAsciiBlocks[] = {".", ":", "-", "=", "+", "*", "#", "@"};
constexpr int kHeights = 8;

// Births a year in each decade from the table's first to its last, each
// decade averaged over the years of it that the table holds.
std::vector<int64_t> decade_averages(const PopularityTable& table, const NameHistory& entry) {
  std::vector<int64_t> averages;
  for (int decade = table.first_year() / 10 * 10; decade <= table.last_year(); decade += 10) {
    int64_t sum = 0;
    int years = 0;
    for (int year = decade; year < decade + 10; ++year) {
      if (year < table.first_year() || year > table.last_year()) continue;
      sum += table.births(entry, year);
      ++years;
    }
    averages.push_back(sum / years);
  }
  return averages;
}

// Appends each of `parts` to `text`.
template <typename... Parts>
void append(std::string& text, const Parts&... parts) {
  ((text += parts), ...);
}

// "Joshua, boys: rank 57 in 2024, 5,244 births".
std::string headline(const PopularityTable& table, const NameHistory& entry) {
  const std::string latest = std::to_string(table.last_year());
  std::string text;
  append(text, entry.name, entry.sex == 'M' ? ", boys: " : ", girls: ");
  if (entry.rank > 0) {
    append(text, "rank ", with_commas(entry.rank), " in ", latest, ", ",
           with_commas(table.births(entry, table.last_year())), " births\n");
  } else {
    append(text, "fewer than 5 births in ", latest, ", no rank\n");
  }
  return text;
}

// The decades' births a year as one row of `blocks`, the highest decade
// the full height.
std::string chart(const std::vector<int64_t>& averages, int64_t highest,
                  const char* const* blocks) {
  std::string row;
  for (int64_t average : averages) {
    const int64_t height = average == 0 ? 0 : (average * kHeights + highest - 1) / highest;
    row += height == 0 ? " " : blocks[height - 1];
  }
  return row;
}

// The line of an entry and its chart by decade below it.
std::string entry_lines(const PopularityTable& table, const NameHistory& entry, bool utf8) {
  const std::vector<int64_t> averages = decade_averages(table, entry);
  size_t peak = 0;
  for (size_t d = 0; d < averages.size(); ++d) {
    if (averages[d] > averages[peak]) peak = d;
  }
  const int first_decade = table.first_year() / 10 * 10;
  std::string text = headline(table, entry);
  append(text, "  ", std::to_string(first_decade), "s ",
         chart(averages, averages[peak], utf8 ? kBlocks : kAsciiBlocks), " ",
         std::to_string(table.last_year() / 10 * 10), "s, births a year by decade");
  if (averages[peak] > 0) {
    append(text, "; most ", with_commas(averages[peak]), " in the ",
           std::to_string(first_decade + 10 * static_cast<int>(peak)), "s");
  }
  return text + "\n";
}

}  // namespace

std::string with_commas(int64_t number) {
  const std::string digits = std::to_string(number);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

PopularityReport popularity_report(const PopularityTable& table,
                                   const std::vector<std::string>& names, bool utf8) {
  PopularityReport report;
  for (const std::string& name : names) {
    bool known = false;
    for (char sex : {'M', 'F'}) {
      if (const NameHistory* entry = table.find(name, sex)) {
        report.text += entry_lines(table, *entry, utf8);
        known = true;
      }
    }
    if (!known) report.unknown.push_back(name);
  }
  return report;
}

int show_popularity(const std::string& directory, const std::vector<std::string>& names) {
  std::string error;
  PosixSystem system;
  const std::optional<PopularityTable> table = read_popularity(system, directory, error);
  if (!table) {
    complain(error);
    return 1;
  }
  const PopularityReport report = popularity_report(*table, names, locale_is_utf8());
  const bool written = write_output(report.text);
  for (const std::string& name : report.unknown) {
    complain("'" + name + "' is in none of the name lists");
  }
  return written && report.unknown.empty() ? 0 : 1;
}

}  // namespace zobira
