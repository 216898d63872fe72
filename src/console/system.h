// The system beneath the program: the files it reads (the name lists), the
// file it keeps a print job in, and the helper processes it starts. The
// program asks for these here and nowhere else, so that every fault of the
// system can be made on demand in a test (tests/support/memory_system.h).
// PosixSystem (src/posix) is the real one; the browser edition has its own.
//
// A call that fails says why as a std::error_code of the generic category
// (std::errc), or, for a name that is no regular file, as one whose message
// says what it is. A call that an ending signal cuts short ends the
// session: it throws SessionEnded (console/terminal.h). A call cut short by
// any other signal is made again, so that no caller ever sees
// std::errc::interrupted.
#ifndef ZOBIRA_CONSOLE_SYSTEM_H_
#define ZOBIRA_CONSOLE_SYSTEM_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zobira {

// A file read from its start to its end, and from its start again.
class SequentialFile {
 public:
  virtual ~SequentialFile() = default;

  // What a read took: `size` bytes, none at the end of the file; when
  // `error` is set, the read failed and took nothing.
  struct Read {
    size_t size = 0;
    std::error_code error;
  };
  // Reads at most `limit` bytes into `bytes`.
  virtual Read read(char* bytes, size_t limit) = 0;
  // Goes back to the first byte.
  virtual std::error_code rewind() = 0;
};

// The print job as it is written: a file of the program's own that no one
// else can see and that goes when the object goes, whatever way the program
// ends. It is read back from its start to be printed.
class JobFile : public SequentialFile {
 public:
  // Writes all of `bytes` at the end of the file.
  virtual std::error_code write(std::string_view bytes) = 0;
};

// A piece of work done beside the program, which tells its outcome as one
// piece of text, so that its caller can wait for the answer the way it
// waits for anything else, or not at all.
class Helper {
 public:
  enum class Bond {
    // Ends with its caller: destroying the Helper ends it.
    kAttached,
    // Lives on whatever happens to the caller or its terminal, until its
    // work is done.
    kDetached,
  };

  virtual ~Helper() = default;
  // A descriptor that is readable whenever read_answer() can take more of
  // the answer; -1 when there is none to wait on.
  virtual int answer_fd() const = 0;
  // Takes what the helper has said so far without waiting; true once it has
  // said all.
  virtual bool read_answer() = 0;
  virtual bool done() const = 0;
  virtual const std::string& answer() const = 0;
};

class System {
 public:
  virtual ~System() = default;

  // Opens the regular file `name` in the folder `directory` for reading.
  // Gives none, and sets `error`, when it cannot: no_such_file_or_directory
  // when nothing in the folder has that name, another error when something
  // has but it is no regular file or cannot be read.
  virtual std::unique_ptr<SequentialFile> open_file(const std::string& directory,
                                                    const std::string& name,
                                                    std::error_code& error) = 0;
  // The names of everything in the folder `directory`, in no particular
  // order; none when it cannot be read.
  virtual std::vector<std::string> file_names(const std::string& directory) = 0;
  // Makes an empty job file, or gives none and sets `error`.
  virtual std::unique_ptr<JobFile> make_job_file(std::error_code& error) = 0;
  // Starts `work` beside the program; what it returns is the answer. Gives
  // none and sets `error` when it cannot be started.
  virtual std::unique_ptr<Helper> start_helper(Helper::Bond bond,
                                               const std::function<std::string()>& work,
                                               std::error_code& error) = 0;
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_SYSTEM_H_
