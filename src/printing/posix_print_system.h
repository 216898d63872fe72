// What printing asks of the system, through the POSIX calls: the
// environment as getenv() has it, folders and the log with mkdir() and
// open(), the system log through /dev/log, the job file in TMPDIR (or /tmp)
// without a name, and helper processes (helper_process.h).
#ifndef ZOBIRA_PRINTING_POSIX_PRINT_SYSTEM_H_
#define ZOBIRA_PRINTING_POSIX_PRINT_SYSTEM_H_

#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "posix/waiting.h"
#include "printing/print_system.h"

namespace zobira {

class PosixPrintSystem : public PrintSystem {
 public:
  // The caller waits on its helpers in the waits of `waiting`, which must
  // outlive the system and its helpers.
  explicit PosixPrintSystem(Waiting& waiting) : waiting_(waiting) {}

  std::optional<std::string> environment(const char* name) override;
  std::error_code make_folder(const std::string& path) override;
  std::unique_ptr<LogFile> open_log(const std::string& path, std::error_code& error) override;
  std::unique_ptr<LogFile> open_system_log(std::error_code& error) override;
  std::unique_ptr<JobFile> make_job_file(std::error_code& error) override;
  std::unique_ptr<Helper> start_helper(Helper::Bond bond, const Helper::Work& work,
                                       std::error_code& error) override;

 private:
  Waiting& waiting_;
};

}  // namespace zobira

#endif  // ZOBIRA_PRINTING_POSIX_PRINT_SYSTEM_H_
