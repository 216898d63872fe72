// A piece of work done in a process of its own, which tells its outcome as
// one piece of text through a pipe, so that its caller can wait for the
// answer the way it waits for anything else, or not at all. The helper's
// standard input, output and error are /dev/null, and it takes the default
// action for the signals that end a session, so that it never touches the
// terminal.
#ifndef ZOBIRA_POSIX_HELPER_PROCESS_H_
#define ZOBIRA_POSIX_HELPER_PROCESS_H_

#include <sys/types.h>

#include <functional>
#include <string>

namespace zobira {

class HelperProcess {
 public:
  enum class Bond {
    // Ends with its caller: destroying the HelperProcess kills it, and so
    // does the end of the caller's process, however it ends.
    kAttached,
    // Lives on in a session of its own whatever happens to the caller or
    // its terminal, until its work is done.
    kDetached,
  };

  // Starts `work` in a new process; what it returns is the answer. Throws
  // std::system_error when no process can be started.
  HelperProcess(Bond bond, const std::function<std::string()>& work);
  ~HelperProcess();
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  // Readable whenever read_answer() can take more of the answer.
  int answer_fd() const { return answer_fd_; }
  // Takes what the helper has said so far without waiting; true once it has
  // said all.
  bool read_answer();
  bool done() const { return done_; }
  const std::string& answer() const { return answer_; }

 private:
  Bond bond_;
  pid_t pid_ = -1;  // the attached helper, until it has been waited for
  int answer_fd_ = -1;
  std::string answer_;
  bool done_ = false;
};

}  // namespace zobira

#endif  // ZOBIRA_POSIX_HELPER_PROCESS_H_
