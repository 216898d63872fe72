/*
 * Passes both file calls straight to the POSIX folder helpers and keeps no state between them.
 */
#include "browser/browser_system.h"

#include "posix/posix_files.h"

namespace zobira {

std::unique_ptr<SequentialFile> BrowserSystem::open_file(const std::string& directory,
                                                         const std::string& name,
                                                         std::error_code& error) {
  return open_regular_file(directory, name, {}, error);
}

// Has no error argument, unlike open_file: the caller gets only the list.
std::vector<std::string> BrowserSystem::file_names(const std::string& directory) {
  return folder_names(directory);
}

}  // namespace zobira
