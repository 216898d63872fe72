#include "printing/cups_printer.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "console/ascii.h"
#include "console/outside_text.h"
#include "printing/job_sender.h"

namespace zobira {
namespace {

using Clock = Helper::Clock;

constexpr size_t kBatch = 64 * 1024;  // document bytes held at most before the sender gets them
constexpr size_t kLineLimit = 76;     // a problem fits one row of the screen
constexpr char kTakesJob = '+';
constexpr char kTakesJobPaused = 'P';
constexpr char kRefusesJob = '-';
constexpr char kPatienceVariable[] = "ZOBIRA_PRINT_PATIENCE";
// How long a sender that took no more of the job is given to say why.
constexpr std::chrono::seconds kWhyPatience{5};

// What the server said, for a line of the screen: the screen shows code
// page 437, so only ASCII is shown as it is.
std::string screen_line(std::string_view text) {
  return printable(text.substr(0, kLineLimit), TextEncoding::kSingleByte);
}

constexpr char kField = '\n';
constexpr char kLine = '\x1f';

// The look-up's answer: whether the job can go (into a paused queue or
// not), how to count its sheets, the printer, its paper and what is told
// before the listing, a field each, then the problem.
void tell_look_up(const PrintService& service, HelperChannel& channel) {
  const DestinationCheck check = service.check_destination();
  const SheetModel& model = check.model;
  const char takes = check.takes_job ? (check.paused ? kTakesJobPaused : kTakesJob) : kRefusesJob;
  std::string answer = takes + std::to_string(model.columns) + ' ' + std::to_string(model.lines) +
                       ' ' + std::to_string(model.number_up) + ' ' + (model.two_sided ? '2' : '1') +
                       kField + check.printer + kField + check.paper + kField;
  for (size_t i = 0; i < check.before.size(); ++i) {
    answer += (i > 0 ? std::string(1, kLine) : "") + check.before[i];
  }
  channel.tell(answer + kField + check.problem);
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

// A duration for a person: "5 s", "0.3 s".
std::string seconds_of(std::chrono::milliseconds time) {
  const long tenths = static_cast<long>(time.count()) / 100;
  std::string shown = std::to_string(tenths / 10);
  if (tenths % 10 != 0) shown += '.' + std::to_string(tenths % 10);
  shown += " s";
  return shown;
}

}  // namespace

CupsPrinter::CupsPrinter(PrintSystem& system, Waiting& waiting, const PrintService& service,
                         PrinterPatience patience)
    : system_(system), waiting_(waiting), service_(service), patience_(patience) {}

CupsPrinter::~CupsPrinter() = default;

void CupsPrinter::prepare(std::string_view title) {
  if (state_ != State::kIdle) return;
  title_ = utf8_glyphs(title);
  helper_ = system_.start_helper(
      Helper::Bond::kAttached,
      [&service = service_](HelperChannel& channel) { tell_look_up(service, channel); },
      helper_error_);
  state_ = State::kLookingUp;
}

Printer::Opening CupsPrinter::open() {
  if (state_ == State::kIdle) prepare("");  // a job nobody named
  if (state_ == State::kLookingUp) look_up();
  if (state_ == State::kFound) {
    start_sender();
  } else if (state_ != State::kFailed) {
    return {};  // opened before
  }
  std::string told = problem_;
  for (const std::string& line : before_) told += (told.empty() ? "" : "\n") + line;
  return {state_ == State::kWriting, told};
}

bool CupsPrinter::look_up() {
  if (state_ != State::kLookingUp) return state_ == State::kFound;
  const std::string answer = helper_ ? wait_for_look_up() : "";
  helper_.reset();
  if (helper_error_) {
    problem_ = screen_line("can't look the printer up: " + helper_error_.message());
  } else if (answer.empty()) {
    problem_ = "the print server does not answer";
  } else {
    read_look_up(answer);
  }
  if (answer.empty() || (answer[0] != kTakesJob && answer[0] != kTakesJobPaused)) {
    before_.clear();
    fail("can't print: " + problem_);
    return false;
  }
  paused_ = answer[0] == kTakesJobPaused;
  state_ = State::kFound;
  return true;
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
  if (counted && !printer_.empty() && countable(model)) model_ = model;
}

std::vector<std::string> CupsPrinter::paper_for(int pages) const {
  if ((state_ != State::kFound && state_ != State::kWriting) || printer_.empty()) return {};
  std::vector<std::string> told = before_;
  if (!model_) return told;
  // Where a page of the listing takes more than one, the last may take fewer.
  told.push_back((pages_a_page(*model_) == 1 ? "" : "up to ") +
                 sheets_on(listing_sheets(*model_, pages), paper_, printer_));
  return told;
}

// The look-up's answer, or nothing when it has not come in time.
std::string CupsPrinter::wait_for_look_up() {
  const Clock::time_point deadline = Clock::now() + patience_.look_up;
  while (!helper_->wait_answer(deadline)) {
    if (Clock::now() >= deadline) return "";
  }
  return helper_->answer();
}

// Starts the job's sender, once it is sure that the job has a file to wait
// in should the print server not take it as it comes.
void CupsPrinter::start_sender() {
  std::error_code error;
  if (!system_.make_job_file(error)) {
    problem_ = screen_line("can't make a file for the job: " + error.message());
    fail("can't print: " + problem_);
    return;
  }
  const SenderSettings settings{title_, sender_patience(), patience_.spool, model_};
  helper_ = system_.start_helper(
      Helper::Bond::kDetached,
      [&system = system_, &service = service_, settings](HelperChannel& channel) {
        send_job(channel, system, service, settings);
      },
      error);
  if (!helper_) {
    problem_ = screen_line("can't start printing: " + error.message());
    fail("can't print: " + problem_);
    return;
  }
  state_ = State::kWriting;
}

// How long the sender keeps trying: ZOBIRA_PRINT_PATIENCE seconds when it
// says so, otherwise kSenderPatience, and why when it says something else.
std::chrono::seconds CupsPrinter::sender_patience() {
  const std::optional<std::string> value = system_.environment(kPatienceVariable);
  if (!value || value->empty()) return sender_patience_;
  const bool digits = value->size() <= 7 && std::all_of(value->begin(), value->end(), is_digit);
  const long seconds = digits ? std::stol(*value) : 0;
  if (seconds >= 1 && seconds <= kMostSenderPatience.count()) {
    sender_patience_ = std::chrono::seconds(seconds);
  } else {
    patience_problem_ = std::string(kPatienceVariable) + "=" + *value +
                        " is no number of seconds from 1 to " +
                        std::to_string(kMostSenderPatience.count()) + "; the sender waits " +
                        std::to_string(kSenderPatience.count()) + " s";
  }
  return sender_patience_;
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
  // before the job is told whole.
  waiting_.attend();
  document_.end();
  flush();
  if (state_ != State::kWriting) return;
  helper_->end_input();
  state_ = document_.has_text() ? State::kSending : State::kDone;
}

// Gives the sender what the document has ready.
void CupsPrinter::flush() {
  if (document_.ready().empty()) return;
  if (const std::error_code error = helper_->write(document_.ready())) {
    lose_job(why_sender_stopped(error));
    return;
  }
  document_.taken();
}

// Why the sender took no more of the job, as it says, or as the write that
// failed says.
std::string CupsPrinter::why_sender_stopped(const std::error_code& error) {
  const Clock::time_point deadline = Clock::now() + kWhyPatience;
  for (;;) {
    const bool all = helper_->wait_answer(deadline);
    const SenderAnswer said = read_sender_answer(helper_->answer());
    if (said.printed == false) return said.failure;
    if (all || Clock::now() >= deadline) return "can't send the job: " + error.message();
  }
}

std::vector<CupsPrinter::Report> CupsPrinter::finish() {
  std::vector<Report> reports;
  if (!patience_problem_.empty()) reports.push_back({"printing: " + patience_problem_, false});
  if (state_ == State::kSending) wait_for_end();
  if (!failure_.empty()) {
    reports.push_back({failure_, true});
    return reports;
  }
  std::vector<std::string> told;
  if (!problem_.empty()) told.push_back(problem_);
  told.insert(told.end(), before_.begin(), before_.end());
  if (sent_ && sheets_) told.push_back(sheets_on(*sheets_, paper_, printer_));
  if (!notice_.empty()) told.push_back(notice_);
  if (told.empty()) return reports;
  std::string line = "printing: " + told.front();
  for (size_t i = 1; i < told.size(); ++i) line += "; " + told[i];
  reports.push_back({line, false});
  return reports;
}

// Waits for the sender to say what became of the job (made printable where
// it is told), or only that the server took it where the queue is paused.
void CupsPrinter::wait_for_end() {
  const Clock::time_point deadline = Clock::now() + patience_.answer;
  SenderAnswer said = read_sender_answer(helper_->answer());
  bool all = false;
  while (!said.printed && !(paused_ && said.taken) && !all && Clock::now() < deadline) {
    all = helper_->wait_answer(deadline);
    said = read_sender_answer(helper_->answer());
  }
  state_ = State::kDone;
  sent_ = said.printed == true || said.taken;
  sheets_ = said.sheets;
  const std::string noted =
      "a failure is noted " +
      (said.noted.empty() ? "where it can be (the printing log, the system log)" : said.noted);
  const std::string waited = seconds_of(patience_.answer);
  if (said.printed == true || (paused_ && said.taken)) {
    notice_ = said.notice;
  } else if (said.printed == false) {
    failure_ = "printing failed: " + said.failure;
  } else if (all) {
    failure_ = "printing failed: the job's sender ended without saying how the job went";
  } else if (said.taken) {
    notice_ = said.notice + (said.notice.empty() ? "" : "; ") +
              "the print server has the job and was still printing it after " + waited +
              "; the sender follows it to its end, and " + noted;
  } else {
    failure_ = "the print server had not taken the job after " + waited +
               "; it goes on in the background for up to " +
               std::to_string(sender_patience_.count()) + " s, and " + noted;
  }
}

void CupsPrinter::fail(std::string why) {
  failure_ = std::move(why);
  state_ = State::kFailed;
  helper_.reset();
}

// Nothing of the job goes to print; the listing tells `why` on its screen,
// and the report after the run.
void CupsPrinter::lose_job(const std::string& why) {
  lost_ = screen_line(why);
  fail("printing failed: " + why);
}

}  // namespace zobira
