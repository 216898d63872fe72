#include "printing/job_sender.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <utility>

#include "console/outside_text.h"

namespace zobira {
namespace {

constexpr char kNoted = 'L';
constexpr char kSheets = 'S';
constexpr char kTaken = 'T';
constexpr char kPrinted = '+';
constexpr char kNotPrinted = '-';

// `text` as one line of the answer.
std::string answer_line(char kind, std::string_view text) {
  std::string line(1, kind);
  for (const char c : text) line += c == '\n' ? ' ' : c;
  return line + "\n";
}

// Where the sender notes a job it could not print: the printing log and the
// system log, each opened at the start, or why not.
class FailureNotes {
 public:
  explicit FailureNotes(PrintSystem& system) {
    const std::string path = printing_log(system);
    std::error_code error;
    if (path.empty()) {
      log_problem_ = "neither XDG_STATE_HOME nor HOME names a folder";
    } else if ((error = make_folders_of(system, path))) {
      log_problem_ = error.message();
    } else if (!(log_ = system.open_log(path, error))) {
      log_problem_ = error == std::errc::too_many_symbolic_link_levels
                         ? "printing.log is a symbolic link"
                         : error.message();
    } else {
      log_path_ = path;
    }
    system_log_ = system.open_system_log(error);
    if (!system_log_) system_problem_ = error.message();
  }

  // Where a failure is noted, for "a failure is noted ...". A log that
  // cannot be written is never named.
  std::string where() const {
    if (log_) return "in " + log_path_;
    const std::string no_log = "the printing log can't be written: " + log_problem_;
    if (system_log_) return "in the system log (" + no_log + ")";
    return "nowhere once the program has gone (" + no_log +
           "; there is no system log: " + system_problem_ + ")";
  }

  void note(const std::string& title, const std::string& why) {
    const std::string line = printable("the job \"" + title + "\" was not printed: " + why);
    // Nothing more can be done where these fail.
    if (system_log_) (void)system_log_->add(line);
    if (log_) {
      char when[32];
      const std::time_t now = std::time(nullptr);
      std::tm local{};
      std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S ", localtime_r(&now, &local));
      (void)log_->add(when + line);
    }
  }

 private:
  // Makes the folders of `path` that are missing, for the user alone.
  static std::error_code make_folders_of(PrintSystem& system, const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      if (const std::error_code error = system.make_folder(path.substr(0, slash))) return error;
    }
    return {};
  }

  std::unique_ptr<LogFile> log_;
  std::string log_path_;
  std::string log_problem_;
  std::unique_ptr<LogFile> system_log_;
  std::string system_problem_;
};

}  // namespace

std::string printing_log(PrintSystem& system) {
  const std::optional<std::string> state = system.environment("XDG_STATE_HOME");
  if (state && state->starts_with('/')) return *state + "/zobira/printing.log";
  const std::optional<std::string> home = system.environment("HOME");
  if (home && home->starts_with('/')) return *home + "/.local/state/zobira/printing.log";
  return "";
}

void send_job(HelperChannel& channel, PrintSystem& system, const PrintService& service,
              const SenderSettings& settings) {
  FailureNotes notes(system);
  channel.tell(answer_line(kNoted, notes.where()));
  std::string failure;
  PrintResult result;
  // Counted as the document comes, beside the listing and the server.
  std::optional<SheetCounter> sheets;
  if (settings.sheets) sheets.emplace(*settings.sheets);
  {
    std::function<void(std::string_view)> count;
    if (sheets) count = [&sheets](std::string_view bytes) { sheets->add(bytes); };
    JobSpool spool(channel, system, settings.limits, count);
    result = service.print(spool, settings.title, settings.patience);
    failure = spool.failure().empty() ? result.failure : spool.failure();
    // Told before the spool refuses the rest of the input, so that a
    // listing whose writes fail finds why.
    if (!failure.empty()) channel.tell(answer_line(kNotPrinted, failure));
  }
  if (failure.empty() && result.job.id != 0) {
    if (sheets) channel.tell(answer_line(kSheets, std::to_string(sheets->sheets())));
    channel.tell(answer_line(kTaken, result.notice));
    const JobEnd end = service.follow(result.job, settings.patience);
    if (!end.printed) {
      failure = end.failure;
      channel.tell(answer_line(kNotPrinted, failure));
    }
  }
  if (failure.empty()) {
    channel.tell(answer_line(kPrinted, ""));
  } else {
    notes.note(settings.title, failure);
  }
}

SenderAnswer read_sender_answer(std::string_view answer) {
  SenderAnswer read;
  for (size_t end; (end = answer.find('\n')) != std::string_view::npos;
       answer.remove_prefix(end + 1)) {
    const std::string_view line = answer.substr(0, end);
    if (line.empty()) continue;
    const std::string text(line.substr(1));
    switch (line[0]) {
      case kNoted:
        read.noted = text;
        break;
      case kSheets:
        read.sheets = std::atoi(text.c_str());
        break;
      case kTaken:
        read.taken = true;
        read.notice = text;
        break;
      case kPrinted:
        if (!read.printed) read.printed = true;
        break;
      case kNotPrinted:
        if (!read.printed) {
          read.printed = false;
          read.failure = text;
        }
        break;
    }
  }
  return read;
}

}  // namespace zobira
