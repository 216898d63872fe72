// What printing asks of the system, in memory, for the tests of the printer
// and of whole sessions: an environment of the test's choosing (HOME is
// /home/ann until a test says otherwise), folders, logs and job files kept
// in memory, and helpers whose work is done in the process itself once
// their input is complete or their answer is waited for (or, with the input
// unended, when their caller lets them go). Any call can be made to fail on
// demand with an error of the test's choosing, so that every fault of the
// system beneath printing has a row in a table test.
#ifndef ZOBIRA_TESTS_SUPPORT_MEMORY_PRINT_SYSTEM_H_
#define ZOBIRA_TESTS_SUPPORT_MEMORY_PRINT_SYSTEM_H_

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "printing/print_system.h"

namespace zobira {

class MemoryPrintSystem : public PrintSystem {
 public:
  enum class Call {
    kMakeFolder,
    kOpenLog,
    kOpenSystemLog,
    kMakeJobFile,
    kWriteJob,
    kStartHelper,
    kWriteHelper,  // the caller's writes to a helper's input
    kAnswer,       // a detached helper's answer comes in time
  };

  // What goes wrong with every call of one kind from now on.
  struct Fault {
    Call call;
    std::errc error = std::errc::io_error;
    // Job files: the bytes written well first. Helpers: how many start well
    // first. Their input: the bytes it takes first. Their answer: the lines
    // told in time; the rest comes only after the caller has stopped
    // waiting.
    size_t after = 0;
    // Folders and logs: the path; any when none.
    const char* path = nullptr;
  };

  MemoryPrintSystem();

  // Sets the environment variable `name` to `value`, or unsets it.
  void set_environment(const std::string& name, std::optional<std::string> value);
  void fail(Fault fault);

  // The lines added to the log at `path`, and to the system log.
  std::vector<std::string> log(const std::string& path) const;
  std::vector<std::string> system_log() const;
  // How many bytes were written to each job file, in the order they were
  // made.
  std::vector<size_t> job_files() const;

  std::optional<std::string> environment(const char* name) override;
  std::error_code make_folder(const std::string& path) override;
  std::unique_ptr<LogFile> open_log(const std::string& path, std::error_code& error) override;
  std::unique_ptr<LogFile> open_system_log(std::error_code& error) override;
  std::unique_ptr<JobFile> make_job_file(std::error_code& error) override;
  std::unique_ptr<Helper> start_helper(Helper::Bond bond, const Helper::Work& work,
                                       std::error_code& error) override;

  // The fault set for `call` (on `path`), if any. For the system's own
  // files and helpers.
  const Fault* fault_for(Call call, const std::string& path = "") const;
  // Adds `line` to the log `path` ("" for the system log).
  void add_line(const std::string& path, std::string line);
  // Counts `bytes` written to the job file `job`.
  void count_written(size_t job, size_t bytes);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> environment_;
  std::set<std::string> folders_;
  std::map<std::string, std::vector<std::string>> logs_;
  std::vector<size_t> job_files_;
  std::vector<Fault> faults_;
  size_t helpers_started_ = 0;
};

}  // namespace zobira

#endif  // ZOBIRA_TESTS_SUPPORT_MEMORY_PRINT_SYSTEM_H_
