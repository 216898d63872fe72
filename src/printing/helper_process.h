// A piece of work done in a process of its own (see Helper). Its input and
// its answer go through two unix sockets: the input through one, and
// through the other the mark that the input is complete one way and the
// answer the other. The helper's standard input, output and error are
// /dev/null, it works in the root folder with none of its caller's other
// descriptors open, and it takes the default action for the signals that
// end a session: it never touches the terminal, and holds no folder or file
// of its caller's (a removable disk it was started from stays free).
#ifndef ZOBIRA_PRINTING_HELPER_PROCESS_H_
#define ZOBIRA_PRINTING_HELPER_PROCESS_H_

#include <sys/types.h>

#include <string>
#include <string_view>
#include <system_error>

#include "posix/waiting.h"
#include "printing/print_system.h"

namespace zobira {

// An attached helper is killed when the HelperProcess goes, and ends with
// its caller's process however that ends; a detached one lives on in a
// session of its own, no child of its caller's.
class HelperProcess : public Helper {
 public:
  // Starts `work` in a new process; the caller waits on it in the waits of
  // `waiting`, which must outlive the helper. Throws std::system_error when
  // no process can be started.
  HelperProcess(Waiting& waiting, Bond bond, const Work& work);
  ~HelperProcess() override;
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  std::error_code write(std::string_view bytes) override;
  void end_input() override;
  bool wait_answer(Clock::time_point deadline) override;
  const std::string& answer() const override { return answer_; }

 private:
  // Takes what has come of the answer, without waiting.
  void read_answer();

  Waiting& waiting_;
  pid_t pid_ = -1;    // the attached helper, until it has been waited for
  int input_ = -1;    // until the input is ended
  int control_ = -1;  // the input's end mark out, the answer in
  std::string answer_;
  bool done_ = false;
};

}  // namespace zobira

#endif  // ZOBIRA_PRINTING_HELPER_PROCESS_H_
