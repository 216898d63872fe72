// The command line: what the user asked for, and the texts of --help and
// --version. Started without arguments the program simply runs, reading
// the name lists from the current folder.
#ifndef ZOBIRA_PROGRAM_OPTIONS_H_
#define ZOBIRA_PROGRAM_OPTIONS_H_

#include <string>
#include <vector>

#include "names/narrowing.h"

namespace zobira {

struct Options {
  enum class Action { kRun, kHelp, kVersion, kPopularity, kCount, kRefuse };
  Action action = Action::kRun;
  std::string lists = ".";         // the folder the name lists are read from
  Narrowing narrowing;             // which names of each list the listing is given
  std::vector<std::string> names;  // for kPopularity: the names asked about
  choice count;                    // for kCount: the initials and sex counted
  std::string refusal;             // for kRefuse: what was wrong, one line
};

// Reads the arguments after the program's name. An argument that is not an
// option the program knows refuses the whole command line, whatever else
// it asks for; otherwise --help comes before --version, --version before
// --popularity (which refuses the settings beside it) and --popularity
// before --count.
Options parse_options(int argc, const char* const* argv);

// The text of --help, ending in a line end.
const char* usage();

// The program's name and version, "zobira 1.1".
std::string version();

// The line told after a run that could not open its name lists: how to
// name their folder, and the first folder of `shipped` that holds the
// shipped lists, if any.
std::string lists_hint(const std::vector<std::string>& shipped);

// Where the shipped lists may be: the installation's share/zobira beside
// the installed program (PREFIX/libexec/zobira/zobira), then data/ of the
// sources the program was built from.
std::vector<std::string> shipped_lists_folders();

}  // namespace zobira

#endif  // ZOBIRA_PROGRAM_OPTIONS_H_
