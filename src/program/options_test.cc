#include "program/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zobira {
namespace {

Options parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "zobira");
  return parse_options(static_cast<int>(arguments.size()), arguments.data());
}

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
    const std::string line = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(c.action, options.action) << line;
    EXPECT_EQ(c.lists, options.lists) << line;
    EXPECT_EQ(c.refusal, options.refusal) << line;
  }
}

TEST(OptionsTest, HelpTellsWhatAUserNeedsInEightyColumns) {
  const std::string help = usage();
  for (const char* told : {"80 columns by 25 rows", "--lists DIR", "Aname-m.dat", "printer",
                           "ESC ends the listing", "from another terminal", "--version"}) {
    EXPECT_NE(std::string::npos, help.find(told)) << told;
  }
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
  EXPECT_EQ('\n', help.back());
  EXPECT_EQ("zobira 1.1", version());
}

}  // namespace
}  // namespace zobira
