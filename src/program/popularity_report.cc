#include "program/popularity_report.h"

#include <langinfo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "program/session.h"

namespace zobira {
namespace {

// The chart's eight heights, lowest first; a decade without births is a space.
constexpr const char* kBlocks[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
constexpr const char* kAsciiBlocks[] = {".", ":", "-", "=", "+", "*", "#", "@"};
constexpr int kHeights = 8;

// 5244 as "5,244".
std::string with_commas(int64_t number) {
  const std::string digits = std::to_string(number);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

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

// One line of the report and its chart below it.
std::string entry_lines(const PopularityTable& table, const NameHistory& entry, bool utf8) {
  const std::string sex = entry.sex == 'M' ? "boys" : "girls";
  const int latest = table.last_year();
  std::string text = entry.name + ", " + sex + ": ";
  if (entry.rank > 0) {
    text += "rank " + with_commas(entry.rank) + " in " + std::to_string(latest) + ", " +
            with_commas(table.births(entry, latest)) + " births\n";
  } else {
    text += "fewer than 5 births in " + std::to_string(latest) + ", no rank\n";
  }
  const std::vector<int64_t> averages = decade_averages(table, entry);
  size_t peak = 0;
  for (size_t d = 0; d < averages.size(); ++d) {
    if (averages[d] > averages[peak]) peak = d;
  }
  const int first_decade = table.first_year() / 10 * 10;
  text += "  " + std::to_string(first_decade) + "s ";
  for (int64_t average : averages) {
    if (average == 0) {
      text += ' ';
      continue;
    }
    const int64_t height = (average * kHeights + averages[peak] - 1) / averages[peak];
    text += (utf8 ? kBlocks : kAsciiBlocks)[height - 1];
  }
  text += " " + std::to_string(latest / 10 * 10) + "s, births a year by decade";
  if (averages[peak] > 0) {
    text += "; most " + with_commas(averages[peak]) + " in the " +
            std::to_string(first_decade + 10 * static_cast<int>(peak)) + "s";
  }
  return text + "\n";
}

bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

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
  const std::optional<PopularityTable> table = read_popularity(directory, error);
  if (!table) {
    complain(error);
    return 1;
  }
  const PopularityReport report = popularity_report(*table, names, locale_is_utf8());
  std::fputs(report.text.c_str(), stdout);
  std::fflush(stdout);
  for (const std::string& name : report.unknown) {
    complain("'" + name + "' is in none of the name lists");
  }
  return report.unknown.empty() ? 0 : 1;
}

}  // namespace zobira
