#include "printing/cups_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "console/outside_text.h"

namespace zobira {
namespace {

constexpr size_t kBatch = 64 * 1024;  // document bytes held at most before the file gets them
constexpr size_t kLineLimit = 76;     // a problem fits one row of the screen
constexpr char kTakesJob = '+';
constexpr char kRefusesJob = '-';

// What the server said, for a line of the screen: the screen shows code
// page 437, so only ASCII is shown as it is.
std::string screen_line(std::string_view text) {
  return printable(text.substr(0, kLineLimit), TextEncoding::kSingleByte);
}

// The look-up's answer through the helper's pipe: whether the job can go,
// then the problem.
std::string look_up_answer(const PrintService& service) {
  const DestinationCheck check = service.check_destination();
  return (check.takes_job ? kTakesJob : kRefusesJob) + check.problem;
}

std::string temporary_folder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && folder[0] == '/' ? folder : "/tmp";
}

// A file of our own that has no name, so that nothing is left behind
// whatever way the program ends.
int unnamed_file() {
  const std::string folder = temporary_folder();
  int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != ENOENT)) return fd;
  std::string name = folder + "/zobira-XXXXXX";
  fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) unlink(name.c_str());
  return fd;
}

}  // namespace

CupsPrinter::CupsPrinter(Waiting& waiting, const PrintService& service, milliseconds look_up)
    : waiting_(waiting), service_(service), look_up_patience_(look_up) {}

CupsPrinter::~CupsPrinter() {
  if (file_ >= 0) close(file_);
}

void CupsPrinter::prepare(std::string_view title) {
  if (state_ != State::kIdle) return;
  title_ = utf8_glyphs(title);
  helper_ = std::make_unique<HelperProcess>(HelperProcess::Bond::kAttached,
                                            [this] { return look_up_answer(service_); });
  state_ = State::kLookingUp;
}

Printer::Opening CupsPrinter::open() {
  if (state_ == State::kIdle) prepare("");  // a job nobody named
  if (state_ != State::kLookingUp) return {};
  const std::string answer = wait_for_look_up();
  helper_.reset();
  if (answer.empty()) {
    problem_ = "the print server does not answer";
  } else {
    problem_ = screen_line(std::string_view(answer).substr(1));
  }
  if (answer.empty() || answer[0] != kTakesJob) {
    fail("can't print: " + problem_);
  } else {
    open_file();
  }
  return {state_ == State::kWriting, problem_};
}

// The look-up's answer, or nothing when it has not come in time.
std::string CupsPrinter::wait_for_look_up() {
  const Waiting::Clock::time_point deadline = Waiting::Clock::now() + look_up_patience_;
  while (!helper_->read_answer()) {
    if (Waiting::Clock::now() >= deadline) return "";
    waiting_.wait(helper_->answer_fd(), POLLIN, deadline);
  }
  return helper_->answer();
}

void CupsPrinter::open_file() {
  file_ = unnamed_file();
  if (file_ < 0) {
    problem_ = screen_line(std::string("can't make a file for the job: ") + std::strerror(errno));
    fail("can't print: " + problem_);
    return;
  }
  state_ = State::kWriting;
}

void CupsPrinter::text(std::string_view bytes) {
  if (state_ != State::kWriting) return;
  document_.text(bytes);
  if (document_.ready().size() >= kBatch) {
    waiting_.attend();  // a long job runs without a wait: signals get through here
    flush();
  }
}

void CupsPrinter::layout(std::string_view bytes) {
  if (state_ == State::kWriting) document_.layout(bytes);
}

void CupsPrinter::hand_over() {
  if (state_ == State::kWriting) flush();
}

void CupsPrinter::job_complete() {
  if (state_ != State::kWriting) return;
  // A signal that came while the listing was written ends the run here,
  // before anything is sent.
  waiting_.wait(-1, 0, Waiting::Clock::now());
  document_.end();
  flush();
  if (state_ != State::kWriting) return;
  if (!document_.has_text()) {
    state_ = State::kDone;
    return;
  }
  helper_ = std::make_unique<HelperProcess>(HelperProcess::Bond::kDetached,
                                            [this] { return service_.print(file_, title_); });
  close(file_);
  file_ = -1;
  state_ = State::kSending;
}

// Writes what the document has ready to the file.
void CupsPrinter::flush() {
  const std::string& bytes = document_.ready();
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t written = write(file_, bytes.data() + at, bytes.size() - at);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      fail(std::string("printing failed: can't write the job: ") + std::strerror(errno));
      return;
    }
    at += static_cast<size_t>(written);
  }
  document_.taken();
}

void CupsPrinter::fail(std::string why) {
  failure_ = std::move(why);
  state_ = State::kFailed;
  if (file_ >= 0) close(file_);
  file_ = -1;
}

std::optional<CupsPrinter::Report> CupsPrinter::finish(milliseconds patience) {
  if (state_ == State::kSending) {
    const auto deadline = Waiting::Clock::now() + patience;
    while (!helper_->read_answer() && Waiting::Clock::now() < deadline) {
      waiting_.wait(helper_->answer_fd(), POLLIN, deadline);
    }
    if (!helper_->done()) {
      failure_ = "the print server had not taken the job after " +
                 std::to_string(patience.count() / 1000) + " s; it goes on in the background";
    } else if (!helper_->answer().empty()) {
      failure_ = "printing failed: " + helper_->answer();  // made printable where it is told
    }
    state_ = State::kDone;
  }
  if (!failure_.empty()) return Report{failure_, true};
  if (!problem_.empty()) return Report{"printing: " + problem_, false};
  return std::nullopt;
}

}  // namespace zobira
