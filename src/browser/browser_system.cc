/*
 * Serves file reads and folder listings through the shared POSIX functions, and refuses job files
 * and helpers with a null pointer and an error code.
 */
#include "browser/browser_system.h"

#include "posix/posix_files.h"

namespace zobira {

std::unique_ptr<SequentialFile> BrowserSystem::open_file(const std::string& directory,
                                                         const std::string& name,
                                                         std::error_code& error) {
  return open_regular_file(directory, name, {}, error);
}

std::vector<std::string> BrowserSystem::file_names(const std::string& directory) {
  return folder_names(directory);
}

std::unique_ptr<JobFile> BrowserSystem::make_job_file(std::error_code& error) {
  // The refusal is the same on every call, so a retry cannot succeed; callers have to handle the
  // null pointer before using the result.
  error = std::make_error_code(std::errc::function_not_supported);
  return nullptr;
}

std::unique_ptr<Helper> BrowserSystem::start_helper(Helper::Bond,
                                                    const std::function<std::string()>&,
                                                    std::error_code& error) {
  error = std::make_error_code(std::errc::function_not_supported);
  return nullptr;
}

}  // namespace zobira
