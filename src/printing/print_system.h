// What printing asks of the system beneath it, and nothing else in the
// program does: the environment, a folder and a log file for the jobs it
// could not print, the system log, the job file it keeps a job in while the
// print server does not take it, and the helper processes that talk to the
// print server. The printer asks for these here and nowhere else, so that
// every fault of them can be made on demand in a test
// (tests/support/memory_print_system.h). PosixPrintSystem
// (posix_print_system.h) is the real one.
//
// A call that fails says why as a std::error_code of the generic category
// (std::errc).
#ifndef ZOBIRA_PRINTING_PRINT_SYSTEM_H_
#define ZOBIRA_PRINTING_PRINT_SYSTEM_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "console/system.h"

namespace zobira {

// A file of the program's own that no one else can see and that goes when
// the object goes, whatever way the program ends: the part of a job that
// the print server did not take as it came. Written and read at places of
// the caller's choosing; one thread may read what another wrote before.
class JobFile {
 public:
  virtual ~JobFile() = default;

  // Writes all of `bytes` at `offset`.
  virtual std::error_code write_at(uint64_t offset, std::string_view bytes) = 0;
  // Reads at most `limit` bytes from `offset`.
  virtual SequentialFile::Read read_at(uint64_t offset, char* bytes, size_t limit) = 0;
  // Empties the file and gives its room back.
  virtual std::error_code clear() = 0;
};

// A log that lines are added to.
class LogFile {
 public:
  virtual ~LogFile() = default;

  // Adds `line`, which has no line end.
  virtual std::error_code add(std::string_view line) = 0;
};

// What a helper has of its caller: the input the caller writes to it, and
// the answer it tells back.
class HelperChannel {
 public:
  virtual ~HelperChannel() = default;

  // Reads at most `limit` bytes of the input, waiting for them; 0 at its end.
  virtual size_t read(char* bytes, size_t limit) = 0;
  // Once read() has given 0: whether the caller ended its input
  // (Helper::end_input) rather than going away before it.
  virtual bool input_ended() = 0;
  // Takes no more input: the caller's writes fail from now on.
  virtual void refuse_input() = 0;
  // Adds `text` to the answer, at once.
  virtual void tell(std::string_view text) = 0;
};

// A piece of work done beside the program, given input by its caller and
// telling its answer as it goes, so that the caller can wait for the answer
// the way it waits for anything else, or not at all.
class Helper {
 public:
  enum class Bond {
    // Ends with its caller: destroying the Helper ends it.
    kAttached,
    // Lives on whatever happens to the caller or its terminal, until its
    // work is done; destroying the Helper before end_input() leaves its
    // input unended.
    kDetached,
  };
  using Clock = std::chrono::steady_clock;
  using Work = std::function<void(HelperChannel&)>;

  virtual ~Helper() = default;

  // Writes all of `bytes` to the helper's input, waiting while the helper
  // holds all it takes for now; why not when it takes no more.
  virtual std::error_code write(std::string_view bytes) = 0;
  // Tells the helper that its input is complete.
  virtual void end_input() = 0;
  // Waits until the helper tells more of its answer, has told it all, or
  // `deadline` comes; true once it has told all.
  virtual bool wait_answer(Clock::time_point deadline) = 0;
  // What the helper has told so far.
  virtual const std::string& answer() const = 0;
};

class PrintSystem {
 public:
  virtual ~PrintSystem() = default;

  // The value of the environment variable `name`; none when it is not set.
  virtual std::optional<std::string> environment(const char* name) = 0;
  // Makes the folder `path` for the user alone, unless it is there.
  virtual std::error_code make_folder(const std::string& path) = 0;
  // Opens the file `path` to add lines to, made for the user alone where it
  // is missing; a symbolic link in its place is refused. Gives none and
  // sets `error` when it cannot.
  virtual std::unique_ptr<LogFile> open_log(const std::string& path, std::error_code& error) = 0;
  // The system log, or none with `error` when the system has none that
  // takes lines.
  virtual std::unique_ptr<LogFile> open_system_log(std::error_code& error) = 0;
  // Makes an empty job file, or gives none and sets `error`.
  virtual std::unique_ptr<JobFile> make_job_file(std::error_code& error) = 0;
  // Starts `work` beside the program. Gives none and sets `error` when it
  // cannot be started.
  virtual std::unique_ptr<Helper> start_helper(Helper::Bond bond, const Helper::Work& work,
                                               std::error_code& error) = 0;
};

}  // namespace zobira

#endif  // ZOBIRA_PRINTING_PRINT_SYSTEM_H_
