#include "printing/cups_printer.h"

#include <poll.h>

#include <utility>

#include "console/outside_text.h"

namespace zobira {
namespace {

constexpr size_t kBatch = 64 * 1024;  // document bytes held at most before the file gets them
constexpr size_t kLineLimit = 76;     // a problem fits one row of the screen
constexpr char kTakesJob = '+';
constexpr char kRefusesJob = '-';
constexpr char kPrinted = '+';
constexpr char kNotPrinted = '-';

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

// The job's outcome through the helper's pipe: whether it was printed, then
// the failure or the notice.
std::string print_answer(const PrintResult& result) {
  return result.failure.empty() ? kPrinted + result.notice : kNotPrinted + result.failure;
}

}  // namespace

CupsPrinter::CupsPrinter(System& system, Waiting& waiting, const PrintService& service,
                         milliseconds look_up)
    : system_(system), waiting_(waiting), service_(service), look_up_patience_(look_up) {}

CupsPrinter::~CupsPrinter() = default;

void CupsPrinter::prepare(std::string_view title) {
  if (state_ != State::kIdle) return;
  title_ = utf8_glyphs(title);
  helper_ = system_.start_helper(Helper::Bond::kAttached,
                                 [this] { return look_up_answer(service_); }, helper_error_);
  state_ = State::kLookingUp;
}

Printer::Opening CupsPrinter::open() {
  if (state_ == State::kIdle) prepare("");  // a job nobody named
  if (state_ != State::kLookingUp) return {};
  const std::string answer = helper_ ? wait_for_look_up() : "";
  helper_.reset();
  if (helper_error_) {
    problem_ = screen_line("can't look the printer up: " + helper_error_.message());
  } else if (answer.empty()) {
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
  std::error_code error;
  file_ = system_.make_job_file(error);
  if (!file_) {
    problem_ = screen_line("can't make a file for the job: " + error.message());
    fail("can't print: " + problem_);
    return;
  }
  state_ = State::kWriting;
}

void CupsPrinter::text(std::string_view bytes) {
  if (state_ != State::kWriting) return;
  document_.text(bytes);
  if (document_.ready().size() >= kBatch) {
    waiting_.check();  // a long job runs without a wait: an ending signal ends it here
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
  std::error_code error;
  helper_ = system_.start_helper(Helper::Bond::kDetached,
                                 [this] { return print_answer(service_.print(*file_, title_)); }, error);
  file_.reset();
  if (!helper_) {
    lose_job("can't start printing: " + error.message());
    return;
  }
  state_ = State::kSending;
}

// Writes what the document has ready to the file.
void CupsPrinter::flush() {
  if (const std::error_code error = file_->write(document_.ready())) {
    lose_job("can't write the job: " + error.message());
    return;
  }
  document_.taken();
}

void CupsPrinter::fail(std::string why) {
  failure_ = std::move(why);
  state_ = State::kFailed;
  file_.reset();
}

// Nothing of the job goes to print; the listing tells `why` on its screen,
// and the report after the run.
void CupsPrinter::lose_job(const std::string& why) {
  lost_ = screen_line(why);
  fail("printing failed: " + why);
}

std::optional<CupsPrinter::Report> CupsPrinter::finish(milliseconds patience) {
  if (state_ == State::kSending) {
    pollfd answer{helper_->answer_fd(), POLLIN, 0};
    const auto deadline = Waiting::Clock::now() + patience;
    while (!helper_->read_answer() && Waiting::Clock::now() < deadline) {
      const auto left = std::chrono::ceil<milliseconds>(deadline - Waiting::Clock::now());
      poll(&answer, 1, static_cast<int>(left.count()));
    }
    if (!helper_->done()) {
      failure_ = "the print server had not taken the job after " +
                 std::to_string(patience.count() / 1000) + " s; it goes on in the background";
    } else if (const std::string& answer = helper_->answer(); !answer.empty()) {
      // Made printable where it is told.
      if (answer[0] == kPrinted) {
        notice_ = answer.substr(1);
      } else {
        failure_ = "printing failed: " + answer.substr(1);
      }
    }
    state_ = State::kDone;
  }
  if (!failure_.empty()) return Report{failure_, true};
  std::string told = problem_;
  if (!notice_.empty()) told += (told.empty() ? "" : "; ") + notice_;
  if (!told.empty()) return Report{"printing: " + told, false};
  return std::nullopt;
}

}  // namespace zobira
