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

#include "console/system.h"

namespace zobira {

// An attached helper is killed when the HelperProcess goes, and ends with
// its caller's process however that ends; a detached one lives on in a
// session of its own, no child of its caller's.
class HelperProcess : public Helper {
 public:
  // Starts `work` in a new process; what it returns is the answer. Throws
  // std::system_error when no process can be started.
  HelperProcess(Bond bond, const std::function<std::string()>& work);
  ~HelperProcess() override;
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  int answer_fd() const override { return answer_fd_; }
  bool read_answer() override;
  bool done() const override { return done_; }
  const std::string& answer() const override { return answer_; }

 private:
  pid_t pid_ = -1;  // the attached helper, until it has been waited for
  int answer_fd_ = -1;
  std::string answer_;
  bool done_ = false;
};

}  // namespace zobira

#endif  // ZOBIRA_POSIX_HELPER_PROCESS_H_
