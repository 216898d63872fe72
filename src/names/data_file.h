// The files of what the program knows of the names (the popularity table,
// the pronunciations), read whole from the folder of the lists.
#ifndef ZOBIRA_NAMES_DATA_FILE_H_
#define ZOBIRA_NAMES_DATA_FILE_H_

#include <optional>
#include <string>

#include "console/system.h"

namespace zobira {

// The bytes of `file` in the folder `directory` of `system`, which `what`
// names for a person ("the popularity table"). Gives none, with a line that
// names it, the file, the folder and the cause in `error`, when it cannot be
// read or is larger than 64 MB.
std::optional<std::string> read_data_file(System& system, const std::string& directory,
                                          const char* file, const char* what, std::string& error);

// The line that tells that `file` in `directory`, which `what` names, is
// damaged, and how (`fault`).
std::string damaged_data_file(const std::string& directory, const char* file, const char* what,
                              const std::string& fault);

// Reads `file` and makes a `Table` of its bytes with Table::parse(bytes,
// error); none, with the line that tells why in `error`, when it cannot.
template <typename Table>
std::optional<Table> read_data(System& system, const std::string& directory, const char* file,
                               const char* what, std::string& error) {
  const std::optional<std::string> bytes = read_data_file(system, directory, file, what, error);
  if (!bytes) return std::nullopt;
  std::optional<Table> table = Table::parse(*bytes, error);
  if (!table) error = damaged_data_file(directory, file, what, error);
  return table;
}

}  // namespace zobira

#endif  // ZOBIRA_NAMES_DATA_FILE_H_
