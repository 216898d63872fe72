// The files and folders as the terminal edition has them, through the POSIX
// calls (posix_files.h).
#ifndef ZOBIRA_POSIX_POSIX_SYSTEM_H_
#define ZOBIRA_POSIX_POSIX_SYSTEM_H_

#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "console/system.h"
#include "posix/posix_files.h"
#include "posix/waiting.h"

namespace zobira {

class PosixSystem : public System {
 public:
  // A list read is one of the waits of `waiting` (if given, it must
  // outlive the system and the files): an ending signal before it begins or
  // while it waits ends the session, a stop is taken and the read goes on
  // (see PosixFile).
  explicit PosixSystem(Waiting* waiting = nullptr);

  std::unique_ptr<SequentialFile> open_file(const std::string& directory, const std::string& name,
                                            std::error_code& error) override;
  std::vector<std::string> file_names(const std::string& directory) override;

 private:
  ReadCall read_;
};

}  // namespace zobira

#endif  // ZOBIRA_POSIX_POSIX_SYSTEM_H_
