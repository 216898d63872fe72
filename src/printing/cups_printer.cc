#include "printing/cups_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "console/outside_text.h"
#include "posix/posix_files.h"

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

constexpr char kField = '\n';
constexpr char kLine = '\x1f';

// The look-up's answer through the helper's pipe: whether the job can go,
// how to count its sheets, the printer, its paper and what is told before
// the listing, a field each, then the problem.
std::string look_up_answer(const PrintService& service) {
  const DestinationCheck check = service.check_destination();
  const SheetModel& model = check.model;
  std::string answer = (check.takes_job ? kTakesJob : kRefusesJob) + std::to_string(model.columns) +
                       ' ' + std::to_string(model.lines) + ' ' + std::to_string(model.number_up) +
                       ' ' + (model.two_sided ? '2' : '1') + kField + check.printer + kField +
                       check.paper + kField;
  for (size_t i = 0; i < check.before.size(); ++i) {
    answer += (i > 0 ? std::string(1, kLine) : "") + check.before[i];
  }
  return answer + kField + check.problem;
}

// The next field of `answer` from `at` on, or the rest for the last.
std::string field(std::string_view answer, size_t& at, bool last = false) {
  const size_t end = last ? std::string_view::npos : answer.find(kField, at);
  const std::string_view value =
      answer.substr(std::min(at, answer.size()), end - std::min(at, end));
  at = end == std::string_view::npos ? answer.size() : end + 1;
  return std::string(value);
}

// "306 sheets of A4 on printer PDF".
std::string sheets_on(int count, const std::string& paper, const std::string& printer) {
  return std::to_string(count) + (count == 1 ? " sheet" : " sheets") + " of " + paper +
         " on printer " + printer;
}

// How long the sender keeps trying: ZOBIRA_PRINT_PATIENCE seconds when it
// says so, otherwise kSenderPatience.
std::chrono::seconds sender_patience() {
  const char* value = std::getenv("ZOBIRA_PRINT_PATIENCE");
  if (value == nullptr || *value == '\0') return CupsPrinter::kSenderPatience;
  char* end = nullptr;
  const long seconds = std::strtol(value, &end, 10);
  if (*end != '\0' || seconds < 1 || seconds > 7 * 24 * 3600) return CupsPrinter::kSenderPatience;
  return std::chrono::seconds(seconds);
}

// Makes the folders of `path` that are missing, for the user alone.
void make_folders_of(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

// Notes in the system log and in the failure log that the job titled
// `title` was not printed, and why: the sender may tell it long after the
// program has ended.
void note_failure(const std::string& title, const std::string& why) {
  const std::string line = printable("the job \"" + title + "\" was not printed: " + why);
  openlog("zobira", LOG_PID, LOG_USER);
  syslog(LOG_ERR, "%s", line.c_str());
  closelog();
  const std::string log = CupsPrinter::failure_log();
  if (log.empty()) return;
  make_folders_of(log);
  const int fd = open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  char when[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S ", localtime_r(&now, &local));
  const std::string entry = when + line + "\n";
  // Nothing more can be done where it fails: the system log has it.
  (void)write_all(fd, entry);
  close(fd);
}

// The job's outcome through the helper's pipe: whether it was printed, then
// the failure or the notice.
std::string print_answer(const PrintResult& result) {
  return result.failure.empty() ? kPrinted + result.notice : kNotPrinted + result.failure;
}

}  // namespace

std::string CupsPrinter::failure_log() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/zobira/printing.log";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::string(home) + "/.local/state/zobira/printing.log";
  }
  return "";
}

CupsPrinter::CupsPrinter(System& system, Waiting& waiting, const PrintService& service,
                         milliseconds look_up)
    : system_(system), waiting_(waiting), service_(service), look_up_patience_(look_up) {}

CupsPrinter::~CupsPrinter() = default;

void CupsPrinter::prepare(std::string_view title) {
  if (state_ != State::kIdle) return;
  title_ = utf8_glyphs(title);
  helper_ = system_.start_helper(
      Helper::Bond::kAttached, [this] { return look_up_answer(service_); }, helper_error_);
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
    read_look_up(answer);
  }
  if (answer.empty() || answer[0] != kTakesJob) {
    before_.clear();
    fail("can't print: " + problem_);
  } else {
    open_file();
  }
  std::string told = problem_;
  for (const std::string& line : before_) told += (told.empty() ? "" : "\n") + line;
  return {state_ == State::kWriting, told};
}

// Takes what the look-up found from its answer.
void CupsPrinter::read_look_up(std::string_view answer) {
  size_t at = 1;
  SheetModel model;
  int two_sided = 1;
  const std::string counting = field(answer, at);
  const bool counted = std::sscanf(counting.c_str(), "%d %d %d %d", &model.columns, &model.lines,
                                   &model.number_up, &two_sided) == 4;
  model.two_sided = two_sided == 2;
  printer_ = field(answer, at);
  paper_ = field(answer, at);
  const std::string before = field(answer, at);
  for (size_t from = 0; from < before.size();) {
    const size_t end = std::min(before.find(kLine, from), before.size());
    before_.push_back(screen_line(before.substr(from, end - from)));
    from = end + 1;
  }
  problem_ = screen_line(field(answer, at, true));
  if (counted && !printer_.empty() && countable(model)) {
    model_ = model;
    sheets_.emplace(model);
  }
}

std::vector<std::string> CupsPrinter::paper_for(int pages) const {
  if (state_ != State::kWriting || printer_.empty()) return {};
  std::vector<std::string> told = before_;
  if (!sheets_) return told;
  // Where a page of the listing takes more than one, the last may take fewer.
  told.push_back((pages_a_page(model_) == 1 ? "" : "up to ") +
                 sheets_on(listing_sheets(model_, pages), paper_, printer_));
  return told;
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
  waiting_.attend();
  document_.end();
  flush();
  if (state_ != State::kWriting) return;
  if (!document_.has_text()) {
    state_ = State::kDone;
    return;
  }
  std::error_code error;
  helper_ = system_.start_helper(
      Helper::Bond::kDetached,
      [this] {
        const PrintResult result = service_.print(*file_, title_, sender_patience());
        if (!result.failure.empty()) note_failure(title_, result.failure);
        return print_answer(result);
      },
      error);
  file_.reset();
  if (!helper_) {
    lose_job("can't start printing: " + error.message());
    return;
  }
  state_ = State::kSending;
}

// Writes what the document has ready to the file.
void CupsPrinter::flush() {
  if (sheets_) sheets_->add(document_.ready());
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
    const auto deadline = Waiting::Clock::now() + patience;
    while (!helper_->read_answer() && Waiting::Clock::now() < deadline) {
      waiting_.wait(helper_->answer_fd(), POLLIN, deadline);
    }
    if (!helper_->done()) {
      const std::string log = failure_log();
      failure_ = "the print server had not taken the job after " +
                 std::to_string(patience.count() / 1000) +
                 " s; it goes on in the background for up to " +
                 std::to_string(sender_patience().count()) + " s, and a failure is noted in " +
                 (log.empty() ? "the system log" : log);
    } else if (const std::string& answer = helper_->answer(); !answer.empty()) {
      // Made printable where it is told.
      if (answer[0] == kPrinted) {
        notice_ = answer.substr(1);
      } else {
        failure_ = "printing failed: " + answer.substr(1);
      }
    }
    sent_ = failure_.empty();
    state_ = State::kDone;
  }
  if (!failure_.empty()) return Report{failure_, true};
  std::vector<std::string> told;
  if (!problem_.empty()) told.push_back(problem_);
  told.insert(told.end(), before_.begin(), before_.end());
  if (sent_ && sheets_) {
    told.push_back(sheets_on(sheets_->sheets(), paper_, printer_));
  }
  if (!notice_.empty()) told.push_back(notice_);
  if (told.empty()) return std::nullopt;
  std::string line = "printing: " + told.front();
  for (size_t i = 1; i < told.size(); ++i) line += "; " + told[i];
  return Report{line, false};
}

}  // namespace zobira
