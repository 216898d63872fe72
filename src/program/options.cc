/*
 * Turns the command line into an `Options` and supplies the texts that go with it: the help, the
 * version and the hint on where the lists are. `parse_options()` runs a `Parser` once over the
 * arguments; the parser fills the options as it goes and returns the first thing wrong, or "" when
 * all was understood. A refusal replaces the half-filled options with new ones that carry only the
 * message. The action is chosen after the last argument, so the order of the options does not
 * decide it.
 */
#include "program/options.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "console/ascii.h"

namespace zobira {
namespace {

constexpr std::string_view kListsOption = "--lists";
constexpr std::string_view kPopularityOption = "--popularity";
constexpr std::string_view kCountOption = "--count";
// Also the ceiling that keeps number_value() from overflowing, and the limit for --top and the two
// rank settings, so a larger number given to them is lowered, not refused.
constexpr int kMostNumber = 99999;  // far above any list's 999 names: all of them

// The options, their limits and their wording are written out by hand here, so a change in Parser,
// such as the 100 of --shared, needs the same change in this text.
constexpr char kUsage[] =
    "Usage: zobira [--lists DIR] [SETTINGS]\n"
    "       zobira [--lists DIR] [SETTINGS] --count FIRST [MIDDLE] boys|girls\n"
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
    "  --count FIRST [MIDDLE] boys|girls\n"
    "                        list nothing: print how many first and middle names\n"
    "                        the settings leave for those initials (MIDDLE - or\n"
    "                        none for no middle name), and the combinations,\n"
    "                        screens and sheets the listing would take, and on the\n"
    "                        printer lp would use, then exit\n"
    "  --popularity NAME...  show each name's rank and births in the data's latest\n"
    "                        year, among boys and among girls, and a chart of its\n"
    "                        births a year by decade since 1880, then exit (status\n"
    "                        1 when a name is in none of the lists)\n"
    "  -h, --help            show this help and exit\n"
    "  --version             show the name and version and exit\n"
    "\n"
    "Settings, which narrow each list before it is listed (a list keeps its own\n"
    "order, births 1975 to 2024, unless --popular-now is given):\n"
    "  --popular-now         order each list by births 2015 to 2024 instead\n"
    "  --top N               only the first N names of each list, after the other\n"
    "                        settings: with the lists' order, the N most popular\n"
    "  --letters RANGE       names of that many letters\n"
    "  --syllables RANGE     names of that many syllables (names whose sounds the\n"
    "                        pronunciations do not give are left out)\n"
    "  --rank-at-most N      names ranked 1 to N in 2024, the data's latest year\n"
    "  --rank-at-least N     names ranked N or lower in 2024, or not ranked: 101\n"
    "                        for names not in the top 100\n"
    "  --rising, --falling   names whose births rose, or fell, by more than 5% from\n"
    "                        2014 to 2024 (a name new since 2014 has risen)\n"
    "  --shared PERCENT      names given to the other sex too, at least PERCENT of\n"
    "                        the time from 2015 to 2024 (1 to 100)\n"
    "A RANGE is N, N-M, N- (N or more) or -M (at most M), from 1 up. The settings\n"
    "of popularity leave out a name that popularity.dat does not hold. Where they\n"
    "leave a list without a name, its listing lists nothing, and zobira says so\n"
    "before it starts.\n"
    "\n"
    "The name lists are the files Aname-m.dat to Zname-m.dat (boys), Aname-f.dat to\n"
    "Zname-f.dat (girls), and -name-m.dat and -name-f.dat for no middle name. The\n"
    "shipped lists hold US given names, most popular first (births 1975 to 2024,\n"
    "from the Social Security Administration's data); popularity.dat beside them\n"
    "holds each name's births per year since 1880, and pronunciations.dat how\n"
    "words are said (from the CMU Pronouncing Dictionary). The installed zobira\n"
    "command reads the lists installed with it unless --lists is given.\n"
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
  // Starts from new options, so nothing read before the mistake reaches the caller.
  Options options;
  options.action = Options::Action::kRefuse;
  options.refusal = std::move(what) + " (see zobira --help)";
  return options;
}

// A number of decimal digits only, from 1 up, numbers past any list's
// length taken as kMostNumber; 0 when it is not such a number.
int number_value(std::string_view text) {
  if (text.empty()) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    // Lowering the value at each digit, not at the end, keeps it within an int: the most it can
    // reach before std::min is 99999 * 10 + 9 = 999999. "123456" goes from 12345 to 123456 and is
    // lowered to 99999; "007" gives 7, and "000" gives 0, which callers take as no number.
    value = std::min(value * 10 + (c - '0'), kMostNumber);
  }
  return value;
}

// A RANGE: "N", "N-M", "N-" or "-M"; false when it is none, or M is below N.
bool bounds_value(std::string_view text, Bounds& bounds) {
  // The first '-' divides the text, so in "3-4-5" the upper part is "4-5", which is no number and
  // is refused. This local hides the constant `dash` that count_value() uses.
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    bounds.least = bounds.most = number_value(text);
    return bounds.least > 0;
  }
  const std::string_view least = text.substr(0, dash);
  const std::string_view most = text.substr(dash + 1);
  // An end left out becomes 0, meaning open: "3-" gives 3 and 0, "-5" gives 0 and 5. A written end
  // that comes out as 0 is a mistake, and the next check tells the two apart by whether the text
  // was empty, so "0-5" is refused.
  bounds.least = least.empty() ? 0 : number_value(least);
  bounds.most = most.empty() ? 0 : number_value(most);
  if ((!least.empty() && bounds.least == 0) || (!most.empty() && bounds.most == 0)) return false;
  // An upper end of 0 is open and must skip the comparison, or "3-" would fail as 0 < 3. "5-3" is
  // refused here.
  return bounds.any() && (bounds.most == 0 || bounds.most >= bounds.least);
}

// The words of --count, FIRST [MIDDLE] boys|girls, into `answers`; false
// when they are not that.
bool count_value(const std::vector<std::string>& words, choice& answers) {
  // Has to come first: front() and back() below need a word to be there.
  if (words.size() < 2 || words.size() > 3) return false;
  // Gives '\0' for a word it does not understand, which the last line of the function checks for.
  // Only the middle initial may be "-" or "none", and "none" must be in small letters, while a
  // letter may be in either case.
  const auto initial = [](const std::string& word, bool may_be_none) {
    if (word.size() == 1 && is_letter(word[0])) return upcase(word[0]);
    return may_be_none && (word == "-" || word == "none") ? dash : '\0';
  };
  answers.firstinitial = initial(words.front(), false);
  // Two words are FIRST and the sex, so the middle initial was left out: "J girls" means the same
  // as "J - girls".
  answers.middleinitial = words.size() == 3 ? initial(words[1], true) : dash;
  std::string sex = words.back();
  for (char& c : sex) c = downcase(c);
  answers.sex = sex == "boys" || sex == "boy" || sex == "m"     ? 'M'
                : sex == "girls" || sex == "girl" || sex == "f" ? 'F'
                                                                : '\0';
  // The command line gives no last name, so the field gets a fixed one; it takes six bytes with
  // its terminating NUL.
  std::strcpy(answers.lastname, "SMITH");
  return answers.firstinitial != '\0' && answers.middleinitial != '\0' && answers.sex != '\0';
}

// Reads the command line into `options`; gives what was wrong, or "".
class Parser {
 public:
  Parser(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

  std::string parse(Options& options) {
    // The index is a member because an option's value is taken by moving it on, here and in
    // takes_value(); the loop then steps to the argument after the value.
    for (i_ = 1; i_ < argc_; ++i_) {
      const std::string_view argument = argv_[i_];
      std::string_view value;
      if (argument == "--help" || argument == "-h") {
        // Only noted, and reading goes on: a mistake later in the line is still refused, even
        // after --help.
        help_ = true;
      } else if (argument == "--version") {
        version_ = true;
      } else if (argument == kPopularityOption) {
        if (popularity_) return "'--popularity' given twice";
        // The names run up to the next argument that begins with '-', so "--popularity Ann Bea
        // --lists DIR" takes two names and leaves --lists to the loop.
        popularity_ = true;
        while (i_ + 1 < argc_ && argv_[i_ + 1][0] != '-') options.names.emplace_back(argv_[++i_]);
        if (options.names.empty()) return "'--popularity' needs a name";
      } else if (argument == kCountOption) {
        if (counting_) return "'--count' given twice";
        counting_ = true;
        std::vector<std::string> words;
        // Stops only at "--", not at any '-', because a lone "-" is a word here: "--count J - boys
        // --top 20" takes three words.
        while (i_ + 1 < argc_ && !std::string_view(argv_[i_ + 1]).starts_with("--")) {
          words.emplace_back(argv_[++i_]);
        }
        if (!count_value(words, options.count)) {
          return "'--count' needs a first initial, a middle initial or none, and boys or girls";
        }
      } else if (argument == "--popular-now") {
        given(argument);
        if (!first_time(argument)) return "'--popular-now' given twice";
        options.narrowing.order = Narrowing::Order::kNow;
      } else if (argument == "--rising" || argument == "--falling") {
        given(argument);
        // The trend itself shows whether either was given, so a repeat and a contradiction are
        // caught by one check.
        if (options.narrowing.trend != Narrowing::Trend::kAny) {
          return "'--rising' and '--falling' are one setting: give one of them once";
        }
        options.narrowing.trend =
            argument == "--rising" ? Narrowing::Trend::kRising : Narrowing::Trend::kFalling;
      } else if (const std::string refusal = numeric_setting(argument, options.narrowing);
                 refusal != kNotNumeric) {
        // An empty refusal means that the setting was taken and its value stored, so the loop goes
        // on.
        if (!refusal.empty()) return refusal;
      } else if (takes_value(argument, kListsOption, value)) {
        // Both "--lists" as the last argument and "--lists=" arrive here with an empty value.
        if (value.empty()) return "'--lists' needs a folder";
        if (lists_given_) return "'--lists' given twice";
        lists_given_ = true;
        options.lists = std::string(value);
      } else {
        const char* what = argument.starts_with("-") ? "unknown option '" : "unexpected argument '";
        return what + std::string(argument) + "'";
      }
    }
    // The first that applies wins: help, version, popularity, then count. With none of them the
    // action stays as `Options` has it. Help and version come before the check on settings, so
    // "--help --top 5 --popularity Ann" shows the help.
    if (help_) {
      options.action = Options::Action::kHelp;
    } else if (version_) {
      options.action = Options::Action::kVersion;
    } else if (popularity_ && !setting_.empty()) {
      // The report shows every name asked for, whatever the settings: a
      // narrowing it would not make is refused rather than passed over.
      return "'" + setting_ + "' is a setting of a listing, not of '--popularity'";
    } else if (popularity_) {
      options.action = Options::Action::kPopularity;
    } else if (counting_) {
      options.action = Options::Action::kCount;
    }
    return "";
  }

 private:
  static constexpr const char* kNotNumeric = "-";

  // Whether `option` comes for the first time.
  bool first_time(std::string_view option) { return given_.insert(std::string(option)).second; }

  // Notes that the setting `option` was given.
  void given(std::string_view option) {
    // Only the first is kept, as an example to name in the refusal with --popularity.
    if (setting_.empty()) setting_ = option;
  }

  // Takes `argument` if it is one of the settings that take a number or a
  // RANGE: "" when taken, what is wrong with it, or kNotNumeric when it is
  // none of them.
  std::string numeric_setting(std::string_view argument, Narrowing& narrowing) {
    struct Setting {
      std::string_view option;
      int* number;     // a number from 1 up ...
      int most;        // ... to this
      Bounds* bounds;  // or a RANGE
      const char* needs;
    };
    // Each row has either a number or a RANGE to fill, and the null pointer tells which. The
    // pointers lead straight into `narrowing`, so a value is stored before it is checked; that
    // does no harm, as a refusal discards the options.
    const Setting settings[] = {
        {"--top", &narrowing.top, kMostNumber, nullptr, "a number of names from 1 up"},
        {"--rank-at-most", &narrowing.rank.most, kMostNumber, nullptr, "a rank from 1 up"},
        {"--rank-at-least", &narrowing.rank.least, kMostNumber, nullptr, "a rank from 1 up"},
        {"--shared", &narrowing.shared_percent, 100, nullptr, "a percentage from 1 to 100"},
        {"--letters", nullptr, 0, &narrowing.letters, "a number or a range such as 3-5"},
        {"--syllables", nullptr, 0, &narrowing.syllables, "a number or a range such as 1-2"},
    };
    for (const Setting& setting : settings) {
      std::string_view value;
      // takes_value() moves the index only on a match, so trying one row after another loses no
      // argument.
      if (!takes_value(argument, setting.option, value)) continue;
      std::string name(1, '\'');
      name.append(setting.option).push_back('\'');
      bool taken = false;
      if (setting.number) {
        *setting.number = number_value(value);
        // The limit matters for --shared: 150 is a number but is over 100 and refused. For the
        // others number_value() has already kept to the limit.
        taken = *setting.number > 0 && *setting.number <= setting.most;
      } else {
        taken = bounds_value(value, *setting.bounds);
      }
      if (!taken) return name + " needs " + setting.needs;
      // Noted under the option's own name, so "--top=5" and "--top 5" count as the same setting.
      // The value is checked first: a bad second value is told as bad, not as a repeat.
      if (!first_time(setting.option)) return name + " given twice";
      given(setting.option);
      return "";
    }
    return kNotNumeric;
  }

  // Whether `argument` is `option`, its value the next argument ("" when
  // there is none), or `option`=value.
  bool takes_value(std::string_view argument, std::string_view option, std::string_view& value) {
    if (argument == option) {
      // The next argument is taken even when it begins with '-', which lets "--letters -5" mean at
      // most five letters.
      value = i_ + 1 < argc_ ? std::string_view(argv_[++i_]) : std::string_view();
      return true;
    }
    // The length is checked before the character after the option's name is read. Requiring '='
    // there keeps "--topmost" from passing for --top; "--top=5" gives the value "5".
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
  bool counting_ = false;
  // A flag of its own, since `options.lists` has a folder to read from even when the option is not
  // given.
  bool lists_given_ = false;
  std::set<std::string> given_;  // the settings given so far
  std::string setting_;          // the first setting given, "" for none
};

}  // namespace

Options parse_options(int argc, const char* const* argv) {
  Options options;
  // A Parser serves one command line: its flags and the settings it has noted are not reset by
  // parse().
  const std::string refusal = Parser(argc, argv).parse(options);
  return refusal.empty() ? options : refused(refusal);
}

// The text is static, so the pointer stays valid and the caller must not free it.
const char* usage() { return kUsage; }

std::string version() { return std::string("zobira ") + ZOBIRA_VERSION; }

std::string lists_hint(const std::vector<std::string>& shipped) {
  std::string hint = "name the folder of the name lists with --lists DIR";
  for (const std::string& folder : shipped) {
    std::error_code error;
    // With an error_code, a folder that is absent or cannot be read counts as not holding the
    // file, instead of throwing. The first folder that has the file is named and later ones are
    // not tried.
    if (std::filesystem::is_regular_file(std::filesystem::path(folder) / "-name-m.dat", error)) {
      return hint + "; the shipped lists are in '" + folder + "'";
    }
  }
  return hint;
}

std::vector<std::string> shipped_lists_folders() {
  std::error_code error;
  // The link leads to the running program's own file, wherever it was started from. If it cannot
  // be read, the list simply has one folder fewer.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  std::vector<std::string> folders;
  // Takes off the file name and two folders: a program at /usr/lib/zobira/zobira gives
  // /usr/share/zobira. It goes in first, so lists_hint() prefers it to the folder added below.
  if (!error) folders.push_back(program.parent_path().parent_path().parent_path() / "share/zobira");
  folders.emplace_back(ZOBIRA_SOURCE_LISTS);
  return folders;
}

}  // namespace zobira
