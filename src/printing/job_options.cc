#include "printing/job_options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <tuple>

namespace zobira {
namespace {

// The listing's own layout: 12 characters to the inch make 6.7 inches of
// text, and 6 lines to the inch hold a double-spaced sheet in 9 inches; the
// margins at the left and the top leave room for the paper's edges on A4
// and Letter alike.
constexpr int kCpi = 12;
constexpr int kLpi = 6;
constexpr double kMargin = 54;
// What a sheet of the listing must hold: 80 columns, and 26 rows each
// followed by an empty line, with the two line feeds after the form feed
// and the one after the last row, which would begin a page of its own.
constexpr int kColumns = 80;
constexpr int kLines = 54;
// Beyond these no text is readable, and no paper is worth the search.
constexpr int kMostPerInch = 30;
constexpr double kPointsPerInch = 72;
constexpr double kSlack = 1e-6;  // what a sum of points may be off by
constexpr char kTurned[] = "4";  // orientation-requested: landscape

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

void set(std::vector<JobOption>& options, const std::string& name, const std::string& value) {
  for (JobOption& option : options) {
    if (option.first == name) {
      option.second = value;
      return;
    }
  }
  options.emplace_back(name, value);
}

void drop(std::vector<JobOption>& options, std::string_view name) {
  std::erase_if(options, [name](const JobOption& option) { return option.first == name; });
}

std::optional<double> number(std::span<const JobOption> options, std::string_view name) {
  const std::string* value = find(options, name);
  if (value == nullptr) return std::nullopt;
  return std::atof(value->c_str());
}

// Whole characters (lines) that `points` hold at `per_inch`.
int fitting(double points, double per_inch) {
  return static_cast<int>(std::floor(points / kPointsPerInch * per_inch + kSlack));
}

std::string whole(double value) { return std::to_string(static_cast<int>(std::floor(value))); }

// What the person set of the text's layout.
struct Mine {
  std::optional<double> cpi, lpi, left, right, top, bottom;
  bool orientation = false;  // whether they chose portrait or landscape
  bool turned = false;
};

Mine mine_of(std::span<const JobOption> options) {
  return {
      number(options, "cpi"),
      number(options, "lpi"),
      number(options, "page-left"),
      number(options, "page-right"),
      number(options, "page-top"),
      number(options, "page-bottom"),
      find(options, "landscape") != nullptr || find(options, "orientation-requested") != nullptr,
      landscape(options)};
}

// One way across the text: its pitch (characters or lines to the inch) and
// its near margin (at the left or the top; none where the paper's own is
// left), and whether `wanted` of them fit.
struct Axis {
  double pitch = 0;
  std::optional<double> margin;
  bool fits = false;
  int count = 0;  // characters or lines it holds
};

// Fits one way across: `length` points of paper whose far margin is `far`
// and whose own near margin is `least`. A pitch or near margin the person
// set is kept; the program's own margin is made narrower, never past the
// paper's own, where the person's pitch needs the room; the program's own
// pitch is the usual one or the nearest finer one that fits.
Axis fit_axis(double length, double far, double least, std::optional<double> my_margin,
              std::optional<double> my_pitch, int usual, int wanted) {
  Axis axis;
  if (my_pitch && *my_pitch <= 0) {  // nothing prints at it: the server says what it does
    axis.pitch = *my_pitch;
    return axis;
  }
  if (my_pitch) {
    axis.pitch = *my_pitch;
    const double room = length - far - wanted * kPointsPerInch / *my_pitch;
    if (my_margin) {
      axis.margin = my_margin;
    } else if (room + kSlack >= least) {
      axis.margin = std::floor(std::min(kMargin, room) + kSlack);
    }
  } else {
    axis.margin = my_margin.value_or(kMargin);
    axis.pitch = usual;
    for (int pitch = usual; pitch <= kMostPerInch; ++pitch) {
      if (fitting(length - far - *axis.margin, pitch) >= wanted) {
        axis.pitch = pitch;
        break;
      }
    }
  }
  axis.count = fitting(length - far - axis.margin.value_or(least), axis.pitch);
  axis.fits = axis.count >= wanted;
  return axis;
}

// The text laid on `paper`, upright or turned on its side.
struct Layout {
  bool turned = false;
  Axis across, down;
  bool fits() const { return across.fits && down.fits; }
};

Layout lay_out(const Mine& mine, const Paper& paper, bool turned) {
  // The paper's edges as the text sees them: on its side, the bottom edge
  // is at the text's left and the left edge at its top.
  const double width = turned ? paper.length : paper.width;
  const double length = turned ? paper.width : paper.length;
  const double left = turned ? paper.bottom : paper.left;
  const double right = turned ? paper.top : paper.right;
  const double top = turned ? paper.left : paper.top;
  const double bottom = turned ? paper.right : paper.bottom;
  return {turned,
          fit_axis(width, mine.right.value_or(right), left, mine.left, mine.cpi, kCpi, kColumns),
          fit_axis(length, mine.bottom.value_or(bottom), top, mine.top, mine.lpi, kLpi, kLines)};
}

bool takes(const PrinterLimits& limits, std::string_view name, std::string_view value) {
  for (const auto& [option, values] : limits.supported) {
    if (option == name) return std::find(values.begin(), values.end(), value) != values.end();
  }
  return true;
}

std::string plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What the printer cannot do as the options ask: the option is set to what
// it can do, and a line says so.
void keep_within_limits(const JobRequest& request, std::vector<JobOption>& options,
                        std::vector<std::string>& before) {
  const std::string printer = "printer " + request.printer;
  if (!request.paper_available) {
    drop(options, "PageSize");
    set(options, "media", request.fallback.media);
    before.push_back(printer + " has no " + request.paper.name + " paper: the listing goes on " +
                     request.fallback.name);
  }
  const std::string* sides = find(options, "sides");
  if (sides != nullptr && !takes(request.limits, "sides", *sides)) {
    set(options, "sides", "one-sided");
    before.push_back(printer + " prints on one side only: the listing goes one-sided");
  }
  const std::string* up = find(options, "number-up");
  if (up != nullptr && !takes(request.limits, "number-up", *up)) {
    before.push_back(printer + " can't print " + *up +
                     " pages a side: the listing goes one a side");
    set(options, "number-up", "1");
  }
  if (landscape(options) && !takes(request.limits, "orientation-requested", kTurned)) {
    drop(options, "landscape");
    drop(options, "orientation-requested");
    before.push_back(printer + " can't print in landscape: the listing goes upright");
  }
}

// The person's own settings that keep the listing from fitting, as they
// set them ("cpi=10 lpi=6").
std::string settings_at_fault(std::span<const JobOption> options, const Layout& layout) {
  std::string at_fault;
  const auto add = [&](const char* name) {
    if (const std::string* value = find(options, name)) {
      if (!at_fault.empty()) at_fault += ' ';
      at_fault.append(name).append("=").append(*value);
    }
  };
  if (!layout.across.fits) {
    for (const char* name : {"cpi", "page-left", "page-right"}) add(name);
  }
  if (!layout.down.fits) {
    for (const char* name : {"lpi", "page-top", "page-bottom"}) add(name);
  }
  return at_fault;
}

// Why a sheet of the listing does not fit, and what that costs, in two lines.
void tell_misfit(std::span<const JobOption> options, const Layout& layout, const JobPlan& plan,
                 std::vector<std::string>& before) {
  const char* what = !layout.across.fits
                         ? (layout.down.fits ? "80 columns" : "a page of the listing")
                         : "26 double-spaced rows";
  const std::string at_fault = settings_at_fault(options, layout);
  std::string line = (at_fault.empty() ? plan.paper : "your " + at_fault) + " can't hold " + what +
                     (at_fault.empty() ? "" : " on " + plan.paper);
  if (!layout.across.fits) line += ": rows will wrap";
  before.push_back(line);
  if (!countable(plan.model)) return;
  const int pages = pages_a_page(plan.model);
  before.push_back("each page of the listing takes " + plural(pages, "page", "pages") +
                   " of paper");
}

// What the program chose that it does not choose on A4 or Letter, and what
// of a page of the listing that makes fit `paper`.
std::string chosen(const Mine& mine, const Layout& layout, const std::string& paper) {
  std::string pitch;
  if (!mine.cpi && layout.across.fits && layout.across.pitch != kCpi) {
    pitch = whole(layout.across.pitch) + " characters";
  }
  if (!mine.lpi && layout.down.fits && layout.down.pitch != kLpi) {
    pitch += (pitch.empty() ? "" : " and ") + whole(layout.down.pitch) + " lines";
  }
  std::vector<std::string> parts;
  if (layout.turned && !mine.orientation) parts.push_back("in landscape");
  if (!pitch.empty()) parts.push_back("at " + pitch + " to the inch");
  for (const auto& [axis, mine_set, side] :
       {std::tuple{&layout.across, mine.left.has_value(), "left"},
        std::tuple{&layout.down, mine.top.has_value(), "top"}}) {
    if (mine_set || !axis->fits || !axis->margin || *axis->margin >= kMargin) continue;
    char inches[16];
    std::snprintf(inches, sizeof inches, "%.2f", *axis->margin / kPointsPerInch);
    parts.push_back(std::string("with a ") + side + " margin of " + inches + " inch");
  }
  if (parts.empty()) return "";
  std::string told = "set";
  for (const std::string& part : parts) told += " " + part;
  const char* what = layout.fits()        ? "80 columns and 26 double-spaced rows fit "
                     : layout.across.fits ? "80 columns fit "
                                          : "26 double-spaced rows fit ";
  return told + ", so that " + what + paper;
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

JobPlan plan_job(const JobRequest& request) {
  JobPlan plan;
  for (const JobOption& option : request.destination) {
    if (!describes_destination(option.first)) plan.options.push_back(option);
  }
  keep_within_limits(request, plan.options, plan.before);
  const Paper& paper = request.paper_available ? request.paper : request.fallback;
  const Mine mine = mine_of(plan.options);

  Layout layout = lay_out(mine, paper, mine.turned);
  if (!mine.orientation && !layout.fits() &&
      takes(request.limits, "orientation-requested", kTurned)) {
    const Layout turned = lay_out(mine, paper, true);
    if (turned.fits()) layout = turned;
  }
  if (layout.turned && !mine.orientation)
    plan.options.emplace_back("orientation-requested", kTurned);
  if (!mine.left && layout.across.margin)
    plan.options.emplace_back("page-left", whole(*layout.across.margin));
  if (!mine.top && layout.down.margin)
    plan.options.emplace_back("page-top", whole(*layout.down.margin));
  if (!mine.cpi) plan.options.emplace_back("cpi", whole(layout.across.pitch));
  if (!mine.lpi) plan.options.emplace_back("lpi", whole(layout.down.pitch));

  plan.paper = paper.name + (layout.turned ? " landscape" : "");
  const std::optional<double> up = number(plan.options, "number-up");
  const std::string* sides = find(plan.options, "sides");
  plan.model = {layout.across.count, layout.down.count, up && *up >= 1 ? static_cast<int>(*up) : 1,
                sides != nullptr && sides->starts_with("two-sided")};
  if (!layout.fits()) tell_misfit(plan.options, layout, plan, plan.before);
  plan.notice = chosen(mine, layout, mine.orientation ? plan.paper : paper.name);
  return plan;
}

}  // namespace zobira
