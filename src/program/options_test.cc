/*
 * Checks how a command line becomes Options, and what the help, the version and the hint about the
 * name lists say. The option tests are tables: a row holds the arguments as typed and what they
 * must give, and a loop sends them through parse() to parse_options and compares the fields that
 * matter for that row. Refusals are compared as whole messages, so rewording one in the program
 * means changing it here too. The last test makes folders of its own, because the hint depends on
 * what the folders hold.
 */
#include "program/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// The tables below set a Narrowing's fields by name and leave the rest at
// their defaults, which GCC 12 warns of for members of class type.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "test_folder.h"

namespace zobira {
namespace {

// Calls parse_options the way main would, with the program's name in front of `arguments`. The
// vector comes by value because the name is inserted into it; the strings are not copied, so they
// must outlive the call, as string literals do.
Options parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "zobira");
  // The name counts, so a row without arguments still gives argc 1. The array stops at the last
  // argument, without the null pointer that closes main's argv: only argc bounds it.
  return parse_options(static_cast<int>(arguments.size()), arguments.data());
}

// Settings are read whatever the action turns out to be: --version with --lists x still yields
// "x". A refused line shows the default folder, even for `--lists a --lists b`, where the first
// value was good. Long options must be spelled in full, so --list is unknown and not short for
// --lists.
TEST(OptionsTest, CommandLines) {
  using enum Options::Action;
  const struct {
    std::vector<const char*> arguments;
    Options::Action action;
    std::string lists;
    std::string refusal;
  } cases[] = {
      {{}, kRun, ".", ""},
      {{"--lists", "/usr/share/zobira"}, kRun, "/usr/share/zobira", ""},
      {{"--lists=my lists"}, kRun, "my lists", ""},
      {{"--help"}, kHelp, ".", ""},
      {{"-h", "--version"}, kHelp, ".", ""},
      {{"--version", "--lists", "x"}, kVersion, "x", ""},
      {{"--bogus"}, kRefuse, ".", "unknown option '--bogus' (see zobira --help)"},
      {{"--help", "-x"}, kRefuse, ".", "unknown option '-x' (see zobira --help)"},
      {{"names"}, kRefuse, ".", "unexpected argument 'names' (see zobira --help)"},
      {{"--lists"}, kRefuse, ".", "'--lists' needs a folder (see zobira --help)"},
      {{"--lists="}, kRefuse, ".", "'--lists' needs a folder (see zobira --help)"},
      {{"--lists", "a", "--lists", "b"}, kRefuse, ".", "'--lists' given twice (see zobira --help)"},
      {{"--list", "a"}, kRefuse, ".", "unknown option '--list' (see zobira --help)"},
  };
  for (const auto& c : cases) {
    const Options options = parse(c.arguments);
    // front() needs an element, and the first row has none.
    const std::string line = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(c.action, options.action) << line;
    EXPECT_EQ(c.lists, options.lists) << line;
    EXPECT_EQ(c.refusal, options.refusal) << line;
  }
}

// The number is digits alone: a sign or a leading space refuses it, though strtol would take both,
// and so does anything after the digits. Leading zeros change nothing, so 0020 is twenty and not
// octal sixteen, while 000 is zero and refused. A number too long for an int is cut to 99999
// instead of being refused.
TEST(OptionsTest, TopTakesANumberOfNamesFromOne) {
  const std::string refusal = "'--top' needs a number of names from 1 up (see zobira --help)";
  const struct {
    std::vector<const char*> arguments;
    int top;  // when taken
    std::string refusal;
  } cases[] = {
      {{"--top", "1"}, 1, ""},
      {{"--top=20"}, 20, ""},
      {{"--top", "999"}, 999, ""},
      {{"--top", "0020", "--lists", "x"}, 20, ""},
      {{"--top", "123456789012345678901234567890"}, 99999, ""},  // more than any list: all
      {{"--top", "0"}, 0, refusal},
      {{"--top=000"}, 0, refusal},
      {{"--top", "-3"}, 0, refusal},
      {{"--top", "+3"}, 0, refusal},
      {{"--top", "twenty"}, 0, refusal},
      {{"--top", "20x"}, 0, refusal},
      {{"--top", " 20"}, 0, refusal},
      {{"--top", ""}, 0, refusal},
      {{"--top"}, 0, refusal},
      {{"--top="}, 0, refusal},
      {{"--top", "2", "--top", "3"}, 0, "'--top' given twice (see zobira --help)"},
      {{"--topple", "3"}, 0, "unknown option '--topple' (see zobira --help)"},
  };
  for (const auto& c : cases) {
    const Options options = parse(c.arguments);
    // Most rows begin with --top, so the second argument tells them apart better; a row such as
    // --top=20 has only the first.
    const std::string line = c.arguments.size() > 1 ? c.arguments[1] : c.arguments[0];
    // A row states no action of its own: an empty refusal stands for kRun.
    EXPECT_EQ(c.refusal.empty() ? Options::Action::kRun : Options::Action::kRefuse, options.action)
        << line;
    if (c.refusal.empty()) {
      EXPECT_EQ(c.top, options.narrowing.top) << line;
    }
    EXPECT_EQ(c.refusal, options.refusal) << line;
  }
}

// The names run until an argument that is an option; a bare word after that option's value is not
// added to them, so Bo in `--popularity Ann --lists x Bo` is refused. --lists may stand beside
// --popularity, but a listing's setting may not, on either side of it, and the first one given is
// the one named. With --help the same setting is let through, since --help is decided first.
TEST(OptionsTest, PopularityTakesTheNamesUpToTheNextOption) {
  using enum Options::Action;
  const struct {
    std::vector<const char*> arguments;
    Options::Action action;
    std::vector<std::string> names;
    std::string lists;
    std::string refusal;
  } cases[] = {
      {{"--popularity", "Joshua", "Emily"}, kPopularity, {"Joshua", "Emily"}, ".", ""},
      {{"--popularity", "ann", "--lists", "x"}, kPopularity, {"ann"}, "x", ""},
      {{"--lists", "x", "--popularity", "Ann", "--top", "3"},
       kRefuse,
       {},
       ".",
       "'--top' is a setting of a listing, not of '--popularity' (see zobira --help)"},
      {{"--popularity", "Ann", "--rising", "--letters", "3"},
       kRefuse,
       {},
       ".",
       "'--rising' is a setting of a listing, not of '--popularity' (see zobira --help)"},
      {{"--top=3", "--popularity", "Ann", "--help"}, kHelp, {"Ann"}, ".", ""},
      {{"--popularity", "Ann", "--help"}, kHelp, {"Ann"}, ".", ""},
      {{"--popularity", "Ann", "--version"}, kVersion, {"Ann"}, ".", ""},
      {{"--popularity"}, kRefuse, {}, ".", "'--popularity' needs a name (see zobira --help)"},
      {{"--popularity", "--lists", "x"},
       kRefuse,
       {},
       ".",
       "'--popularity' needs a name (see zobira --help)"},
      {{"--popularity", "Ann", "--lists", "x", "Bo"},
       kRefuse,
       {},
       ".",
       "unexpected argument 'Bo' (see zobira --help)"},
      {{"--popularity", "Ann", "--popularity", "Bo"},
       kRefuse,
       {},
       ".",
       "'--popularity' given twice (see zobira --help)"},
  };
  for (const auto& c : cases) {
    const Options options = parse(c.arguments);
    const std::string line = c.arguments.size() > 1 ? c.arguments[1] : c.arguments[0];
    EXPECT_EQ(c.action, options.action) << line;
    EXPECT_EQ(c.refusal, options.refusal) << line;
    // A refused row's names and folder are fillers, not expectations.
    if (c.action == kRefuse) continue;
    EXPECT_EQ(c.names, options.names) << line;
    EXPECT_EQ(c.lists, options.lists) << line;
  }
}

// The settings that narrow the lists, each alone and together, and what is
// refused of them.
TEST(OptionsTest, SettingsThatNarrowTheLists) {
  using Order = Narrowing::Order;
  using Trend = Narrowing::Trend;
  const struct {
    std::vector<const char*> arguments;
    // In a range 0 is an open end: "6-" gives {6, 0}, "-4" gives {0, 4}, and a lone "4" closes
    // both ends, {4, 4}. The two rank options fill the ends of one range, so 11 and 50 together
    // give {11, 50}.
    Narrowing narrowing;  // when taken
    // Written without the pointer to --help, which the loop adds before comparing.
    std::string refusal;
  } cases[] = {
      {{"--popular-now"}, {.order = Order::kNow}, ""},
      {{"--popular-now", "--top", "20"}, {.order = Order::kNow, .top = 20}, ""},
      {{"--letters", "4"}, {.letters = {4, 4}}, ""},
      {{"--letters=3-5"}, {.letters = {3, 5}}, ""},
      {{"--letters", "6-"}, {.letters = {6, 0}}, ""},
      {{"--letters", "-4"}, {.letters = {0, 4}}, ""},
      {{"--syllables", "1-2"}, {.syllables = {1, 2}}, ""},
      {{"--rank-at-most", "100"}, {.rank = {0, 100}}, ""},
      {{"--rank-at-least", "101"}, {.rank = {101, 0}}, ""},
      {{"--rank-at-least", "11", "--rank-at-most", "50"}, {.rank = {11, 50}}, ""},
      {{"--rising"}, {.trend = Trend::kRising}, ""},
      {{"--falling"}, {.trend = Trend::kFalling}, ""},
      {{"--shared", "25"}, {.shared_percent = 25}, ""},
      {{"--shared", "100"}, {.shared_percent = 100}, ""},
      {{"--letters", "5-3"}, {}, "'--letters' needs a number or a range such as 3-5"},
      {{"--letters", "-"}, {}, "'--letters' needs a number or a range such as 3-5"},
      {{"--letters", "0"}, {}, "'--letters' needs a number or a range such as 3-5"},
      {{"--letters", "3-x"}, {}, "'--letters' needs a number or a range such as 3-5"},
      {{"--syllables"}, {}, "'--syllables' needs a number or a range such as 1-2"},
      {{"--rank-at-most", "0"}, {}, "'--rank-at-most' needs a rank from 1 up"},
      {{"--shared", "101"}, {}, "'--shared' needs a percentage from 1 to 100"},
      {{"--shared", "10%"}, {}, "'--shared' needs a percentage from 1 to 100"},
      {{"--letters", "3", "--letters", "4"}, {}, "'--letters' given twice"},
      {{"--popular-now", "--popular-now"}, {}, "'--popular-now' given twice"},
      {{"--rising", "--falling"},
       {},
       "'--rising' and '--falling' are one setting: give one of them once"},
  };
  for (const auto& c : cases) {
    const Options options = parse(c.arguments);
    std::string line;
    // Many rows share their first argument, so the label is the whole command line.
    for (const char* argument : c.arguments) line += std::string(argument) + " ";
    if (!c.refusal.empty()) {
      EXPECT_EQ(c.refusal + " (see zobira --help)", options.refusal) << line;
      continue;
    }
    // The refusal is printed too, so that a row refused by mistake says why.
    EXPECT_EQ(Options::Action::kRun, options.action) << line << options.refusal;
    const Narrowing& n = options.narrowing;
    // Fields that the row leaves out are compared as well, at their defaults: this shows that an
    // option changes its own setting and no other. A field added to Narrowing needs its own line
    // here.
    EXPECT_EQ(c.narrowing.order, n.order) << line;
    EXPECT_EQ(c.narrowing.top, n.top) << line;
    EXPECT_EQ(c.narrowing.letters.least, n.letters.least) << line;
    EXPECT_EQ(c.narrowing.letters.most, n.letters.most) << line;
    EXPECT_EQ(c.narrowing.syllables.least, n.syllables.least) << line;
    EXPECT_EQ(c.narrowing.syllables.most, n.syllables.most) << line;
    EXPECT_EQ(c.narrowing.rank.least, n.rank.least) << line;
    EXPECT_EQ(c.narrowing.rank.most, n.rank.most) << line;
    EXPECT_EQ(c.narrowing.trend, n.trend) << line;
    EXPECT_EQ(c.narrowing.shared_percent, n.shared_percent) << line;
  }
}

// Initials come out in capitals and the sex as 'M' or 'F', whichever spelling was typed. The last
// word has to be the sex, so `--count J A` is refused: A is no sex. With two words the middle
// initial is missing and becomes '-', the same as for "-" or "none". Unlike --popularity, --count
// lets a listing's setting such as --top stand beside it.
TEST(OptionsTest, CountTakesTheInitialsAndTheSex) {
  const std::string refusal =
      "'--count' needs a first initial, a middle initial or none, and boys or girls (see zobira "
      "--help)";
  const struct {
    std::vector<const char*> arguments;
    char first, middle, sex;  // when taken
    std::string refusal;
  } cases[] = {
      {{"--count", "J", "A", "boys"}, 'J', 'A', 'M', ""},
      {{"--count", "j", "a", "Girls"}, 'J', 'A', 'F', ""},
      {{"--count", "q", "girl", "--top", "3"}, 'Q', '-', 'F', ""},
      {{"--count", "q", "-", "m"}, 'Q', '-', 'M', ""},
      {{"--count", "q", "none", "f"}, 'Q', '-', 'F', ""},
      {{"--count", "J", "A"}, 0, 0, 0, refusal},
      {{"--count", "J"}, 0, 0, 0, refusal},
      {{"--count", "JA", "boys"}, 0, 0, 0, refusal},
      {{"--count", "J", "A", "B", "boys"}, 0, 0, 0, refusal},
      {{"--count", "1", "boys"}, 0, 0, 0, refusal},
      {{"--count", "J", "boys", "--count", "A", "boys"},
       0,
       0,
       0,
       "'--count' given twice (see zobira --help)"},
  };
  for (const auto& c : cases) {
    const Options options = parse(c.arguments);
    std::string line;
    for (const char* argument : c.arguments) line += std::string(argument) + " ";
    EXPECT_EQ(c.refusal, options.refusal) << line;
    if (!c.refusal.empty()) continue;
    EXPECT_EQ(Options::Action::kCount, options.action) << line;
    EXPECT_EQ(c.first, options.count.firstinitial) << line;
    EXPECT_EQ(c.middle, options.count.middleinitial) << line;
    EXPECT_EQ(c.sex, options.count.sex) << line;
  }
  // These two stay out of the table, whose taken rows all expect kCount: a complete --count gives
  // way to --help and to --popularity.
  EXPECT_EQ(Options::Action::kHelp, parse({"--count", "J", "boys", "--help"}).action);
  EXPECT_EQ(Options::Action::kPopularity,
            parse({"--count", "J", "boys", "--popularity", "Ann"}).action);
}

TEST(OptionsTest, HelpTellsWhatAUserNeedsInEightyColumns) {
  const std::string help = usage();
  // Each phrase must stand unbroken on one line of the help, since a line end inside it would make
  // find() miss it.
  for (const char* told : {"80 columns by 25 rows",
                           "--lists DIR",
                           "Aname-m.dat",
                           "printer",
                           "ESC ends the listing",
                           "from another terminal",
                           "--version",
                           "--top N",
                           "most popular",
                           "--popularity NAME...",
                           "--popular-now",
                           "--letters RANGE",
                           "--syllables RANGE",
                           "--rank-at-most N",
                           "--rank-at-least N",
                           "--rising",
                           "--falling",
                           "--shared PERCENT",
                           "--count FIRST [MIDDLE] boys|girls",
                           "CMU Pronouncing Dictionary"}) {
    EXPECT_NE(std::string::npos, help.find(told)) << told;
  }
  std::istringstream lines(help);
  // At most 79 are allowed, and size() counts bytes, so a character outside ASCII takes up more
  // than one of them.
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
  // getline drops line ends and reads an unfinished last line like any other, so the final one is
  // checked by itself.
  EXPECT_EQ('\n', help.back());
  EXPECT_EQ("zobira 1.1", version());
}

// Without lists the program says how to name their folder, and where the
// shipped ones are: the first of the places it knows that holds them.
TEST(OptionsTest, ListsHintNamesTheFirstFolderThatHoldsTheShippedLists) {
  // A folder counts as holding the shipped lists once -name-m.dat is in it; `empty` exists but
  // lacks that file.
  const TestFolder empty, shipped, also_shipped;
  shipped.write_names("-name-m.dat", {""});
  also_shipped.write_names("-name-m.dat", {""});
  const std::string plain = "name the folder of the name lists with --lists DIR";
  // Nothing creates this path, so it stands for a folder that does not exist.
  const std::string gone = std::string(empty.dir()) + "/gone";
  // The missing and the empty folder are passed over, and the search stops at `shipped` although
  // `also_shipped` would do as well.
  EXPECT_EQ(plain + "; the shipped lists are in '" + shipped.dir() + "'",
            lists_hint({gone, empty.dir(), shipped.dir(), also_shipped.dir()}));
  EXPECT_EQ(plain, lists_hint({gone, empty.dir()}));
  EXPECT_EQ(plain, lists_hint({}));
  // Built from these sources, the program knows their data/ folder.
  const std::vector<std::string> known = shipped_lists_folders();
  // An assertion that ends the test, because back() on an empty vector is undefined.
  ASSERT_FALSE(known.empty());
  // The sources' folder comes last, so this also expects that no earlier folder, such as an
  // installation's, holds the lists.
  EXPECT_EQ(plain + "; the shipped lists are in '" + known.back() + "'", lists_hint(known));
}

}  // namespace
}  // namespace zobira
