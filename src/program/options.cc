#include "program/options.h"

#include <string_view>
#include <utility>

namespace zobira {
namespace {

constexpr std::string_view kListsOption = "--lists";

constexpr char kUsage[] =
    "Usage: zobira [--lists DIR]\n"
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
    "  --lists DIR  read the name lists from DIR instead of the current folder\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the name and version and exit\n"
    "\n"
    "The name lists are the files Aname-m.dat to Zname-m.dat (boys), Aname-f.dat to\n"
    "Zname-f.dat (girls), and -name-m.dat and -name-f.dat for no middle name. The\n"
    "installed zobira command reads the lists installed with it unless --lists is\n"
    "given.\n"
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

}  // namespace

Options parse_options(int argc, const char* const* argv) {
  Options options;
  bool help = false;
  bool shows_version = false;
  bool lists_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    std::string_view lists;
    if (argument == "--help" || argument == "-h") {
      help = true;
      continue;
    }
    if (argument == "--version") {
      shows_version = true;
      continue;
    }
    if (argument == kListsOption) {
      lists = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
    } else if (argument.starts_with(std::string(kListsOption) + "=")) {
      lists = argument.substr(kListsOption.size() + 1);
    } else {
      const char* what = argument.starts_with("-") ? "unknown option '" : "unexpected argument '";
      return refused(what + std::string(argument) + "'");
    }
    if (lists.empty()) return refused("'--lists' needs a folder");
    if (lists_given) return refused("'--lists' given twice");
    lists_given = true;
    options.lists = std::string(lists);
  }
  if (help) {
    options.action = Options::Action::kHelp;
  } else if (shows_version) {
    options.action = Options::Action::kVersion;
  }
  return options;
}

const char* usage() { return kUsage; }

std::string version() { return std::string("zobira ") + ZOBIRA_VERSION; }

}  // namespace zobira
