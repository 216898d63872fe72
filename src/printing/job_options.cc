#include "printing/job_options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace zobira {
namespace {

// The listing's own layout: 12 characters to the inch make 6.7 inches of
// text, and 6 lines to the inch hold a double-spaced sheet in 9 inches; the
// margins leave room for the paper's edges on A4 and Letter alike.
constexpr int kCpi = 12;
constexpr int kLpi = 6;
constexpr double kPageLeft = 54;
constexpr double kPageTop = 54;
// What a sheet of the listing must hold: 80 columns, and 26 rows each
// followed by an empty line, with the line feed after the form feed.
constexpr int kColumns = 80;
constexpr int kLines = 53;
// Beyond these no text is readable, and no paper is worth the search.
constexpr int kMostPerInch = 30;
constexpr double kPointsPerInch = 72;

// The destination's own description and state, which it holds beside its
// options: none of them is a job's.
bool describes_destination(std::string_view name) {
  return name.starts_with("printer-") || name.starts_with("marker-") || name == "device-uri" ||
         name == "auth-info-required";
}

const std::string* find(std::span<const JobOption> options, std::string_view name) {
  for (const JobOption& option : options) {
    if (option.first == name) return &option.second;
  }
  return nullptr;
}

// `name`'s value in points, or `otherwise` where it is not set.
double points(std::span<const JobOption> options, std::string_view name, double otherwise) {
  const std::string* value = find(options, name);
  return value != nullptr ? std::atof(value->c_str()) : otherwise;
}

// The fewest whole characters (lines) to the inch, `own` at least, that put
// `wanted` of them in `length` points; `own` where none does.
int per_inch_to_fit(double length, int wanted, int own) {
  for (int per_inch = own; per_inch <= kMostPerInch; ++per_inch) {
    if (std::floor(length / kPointsPerInch * per_inch) >= wanted) return per_inch;
  }
  return own;
}

}  // namespace

bool landscape(std::span<const JobOption> options) {
  bool turned = false;
  if (const std::string* value = find(options, "landscape")) {
    turned = *value != "no" && *value != "off" && *value != "false";
  }
  if (const std::string* value = find(options, "orientation-requested")) {
    turned = *value == "4" || *value == "5";
  }
  return turned;
}

JobOptions job_options(std::span<const JobOption> destination, const Paper& paper) {
  JobOptions job;
  for (const JobOption& option : destination) {
    if (!describes_destination(option.first)) job.options.push_back(option);
  }
  const bool own_cpi = find(job.options, "cpi") == nullptr;
  const bool own_lpi = find(job.options, "lpi") == nullptr;
  if (find(job.options, "page-left") == nullptr)
    job.options.emplace_back("page-left", std::to_string(static_cast<int>(kPageLeft)));
  if (find(job.options, "page-top") == nullptr)
    job.options.emplace_back("page-top", std::to_string(static_cast<int>(kPageTop)));

  // The text's own frame: on its side, the paper's length runs across.
  const bool turned = landscape(job.options);
  const double across = turned ? paper.length : paper.width;
  const double down = turned ? paper.width : paper.length;
  const double far_side = turned ? std::max(paper.top, paper.bottom) : paper.right;
  const double foot = turned ? std::max(paper.left, paper.right) : paper.bottom;
  const double width = across - points(job.options, "page-left", kPageLeft) -
                       points(job.options, "page-right", far_side);
  const double height =
      down - points(job.options, "page-top", kPageTop) - points(job.options, "page-bottom", foot);

  const int cpi = own_cpi ? per_inch_to_fit(width, kColumns, kCpi) : kCpi;
  const int lpi = own_lpi ? per_inch_to_fit(height, kLines, kLpi) : kLpi;
  if (own_cpi) job.options.emplace_back("cpi", std::to_string(cpi));
  if (own_lpi) job.options.emplace_back("lpi", std::to_string(lpi));

  std::string changed;
  if (cpi != kCpi) changed = std::to_string(cpi) + " characters";
  if (lpi != kLpi) {
    changed += (changed.empty() ? "" : " and ") + std::to_string(lpi) + " lines";
  }
  if (!changed.empty()) {
    job.notice = "printed at " + changed +
                 " to the inch, so that 80 columns and 26 double-spaced"
                 " rows fit " +
                 paper.name + (turned ? " in landscape" : "");
  }
  return job;
}

}  // namespace zobira
