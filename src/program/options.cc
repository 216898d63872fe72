#include "program/options.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace zobira {
namespace {

constexpr std::string_view kListsOption = "--lists";
constexpr std::string_view kTopOption = "--top";
constexpr std::string_view kPopularityOption = "--popularity";
constexpr int kMostTop = 99999;  // far above any list's 999 names: all of them

constexpr char kUsage[] =
    "Usage: zobira [--lists DIR] [--top N]\n"
    "       zobira [--lists DIR] --popularity NAME...\n"
    "       zobira --help | --version\n"
    "\n"
    "Zobira helps expectant parents choose a name for their baby. It asks for the\n"
    "initials of the child's first and middle names (or no middle name), the\n"
    "family's last name and whether boys' or girls' names are wanted, then lists\n"
    "every combination of a first and a middle name with those initials: on the\n"
    "screen page by page, or on the printer.\n"
    "\n"
    "It needs a terminal of at least 80 columns by 25 rows.\n"
    "\n"
    "Options:\n"
    "  --lists DIR           read the name lists from DIR instead of the current\n"
    "                        folder\n"
    "  --top N               list only the N most popular names of each list (N from\n"
    "                        1 up; a list of fewer names is listed whole)\n"
    "  --popularity NAME...  show each name's rank and births in the data's latest\n"
    "                        year, among boys and among girls, and a chart of its\n"
    "                        births a year by decade since 1880, then exit (status\n"
    "                        1 when a name is in none of the lists)\n"
    "  -h, --help            show this help and exit\n"
    "  --version             show the name and version and exit\n"
    "\n"
    "The name lists are the files Aname-m.dat to Zname-m.dat (boys), Aname-f.dat to\n"
    "Zname-f.dat (girls), and -name-m.dat and -name-f.dat for no middle name. The\n"
    "shipped lists hold US given names, most popular first (births 1975 to 2024,\n"
    "from the Social Security Administration's data); popularity.dat beside them\n"
    "holds each name's births per year since 1880. The installed zobira command\n"
    "reads the lists installed with it unless --lists is given.\n"
    "\n"
    "Printing sends the listing through CUPS as one print job, to the printer that\n"
    "lp would use: LPDEST, then PRINTER, then the default that lpoptions -d sets.\n"
    "The job goes when the listing is complete, with the printer options that\n"
    "lpoptions sets; where none is set, its layout is fitted to the paper.\n"
    "\n"
    "At a page prompt of the listing on the screen, ESC ends the listing. The\n"
    "questions can only be left by answering them (Ctrl-C is a character in an\n"
    "answer), or by ending the program from another terminal, for example with\n"
    "kill.\n";

// A refusal of the command line: what was wrong, and the way to the help.
Options refused(std::string what) {
  Options options;
  options.action = Options::Action::kRefuse;
  options.refusal = std::move(what) + " (see zobira --help)";
  return options;
}

// The number of --top: decimal digits only, from 1 up, numbers past any
// list's length taken as kMostTop; 0 when it is not such a number.
int top_value(std::string_view text) {
  if (text.empty()) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = std::min(value * 10 + (c - '0'), kMostTop);
  }
  return value;
}

// Reads the command line into `options`; gives what was wrong, or "".
class Parser {
 public:
  Parser(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

  std::string parse(Options& options) {
    for (i_ = 1; i_ < argc_; ++i_) {
      const std::string_view argument = argv_[i_];
      std::string_view value;
      if (argument == "--help" || argument == "-h") {
        help_ = true;
      } else if (argument == "--version") {
        version_ = true;
      } else if (argument == kPopularityOption) {
        if (popularity_) return "'--popularity' given twice";
        popularity_ = true;
        while (i_ + 1 < argc_ && argv_[i_ + 1][0] != '-') options.names.emplace_back(argv_[++i_]);
        if (options.names.empty()) return "'--popularity' needs a name";
      } else if (takes_value(argument, kListsOption, value)) {
        if (value.empty()) return "'--lists' needs a folder";
        if (lists_given_) return "'--lists' given twice";
        lists_given_ = true;
        options.lists = std::string(value);
      } else if (takes_value(argument, kTopOption, value)) {
        options.top = top_value(value);
        if (options.top == 0) return "'--top' needs a number of names from 1 up";
        if (top_given_) return "'--top' given twice";
        top_given_ = true;
      } else {
        const char* what = argument.starts_with("-") ? "unknown option '" : "unexpected argument '";
        return what + std::string(argument) + "'";
      }
    }
    if (help_) {
      options.action = Options::Action::kHelp;
    } else if (version_) {
      options.action = Options::Action::kVersion;
    } else if (popularity_) {
      options.action = Options::Action::kPopularity;
    }
    return "";
  }

 private:
  // Whether `argument` is `option`, its value the next argument ("" when
  // there is none), or `option`=value.
  bool takes_value(std::string_view argument, std::string_view option, std::string_view& value) {
    if (argument == option) {
      value = i_ + 1 < argc_ ? std::string_view(argv_[++i_]) : std::string_view();
      return true;
    }
    if (argument.size() > option.size() && argument.starts_with(option) &&
        argument[option.size()] == '=') {
      value = argument.substr(option.size() + 1);
      return true;
    }
    return false;
  }

  const int argc_;
  const char* const* argv_;
  int i_ = 1;
  bool help_ = false;
  bool version_ = false;
  bool popularity_ = false;
  bool lists_given_ = false;
  bool top_given_ = false;
};

}  // namespace

Options parse_options(int argc, const char* const* argv) {
  Options options;
  const std::string refusal = Parser(argc, argv).parse(options);
  return refusal.empty() ? options : refused(refusal);
}

const char* usage() { return kUsage; }

std::string version() { return std::string("zobira ") + ZOBIRA_VERSION; }

std::string lists_hint(const std::vector<std::string>& shipped) {
  std::string hint = "name the folder of the name lists with --lists DIR";
  for (const std::string& folder : shipped) {
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::path(folder) / "-name-m.dat", error)) {
      return hint + "; the shipped lists are in '" + folder + "'";
    }
  }
  return hint;
}

std::vector<std::string> shipped_lists_folders() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  std::vector<std::string> folders;
  if (!error) folders.push_back(program.parent_path().parent_path().parent_path() / "share/zobira");
  folders.emplace_back(ZOBIRA_SOURCE_LISTS);
  return folders;
}

}  // namespace zobira
