#include "printing/cups_client.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "printing/job_options.h"

namespace zobira {
namespace {

// CUPS's client library, loaded only in the helper processes that talk to
// the print server (see cups_printer.h): linked into the program, it and
// the libraries it brings (TLS, Kerberos, service discovery) would double
// the program's memory and its time to the first screen.
constexpr char kLibrary[] = "libcups.so.2";

#define ZOBIRA_CUPS_CALLS(X) \
  X(cupsAddOption)           \
  X(cupsCancelDestJob)       \
  X(cupsCopyDestInfo)        \
  X(cupsCreateDestJob)       \
  X(cupsDoRequest)           \
  X(cupsEncryption)          \
  X(cupsFindDestSupported)   \
  X(cupsFinishDestDocument)  \
  X(cupsFreeDestInfo)        \
  X(cupsFreeDests)           \
  X(cupsFreeOptions)         \
  X(cupsGetDestMediaByName)  \
  X(cupsGetNamedDest)        \
  X(cupsGetOption)           \
  X(cupsLastError)           \
  X(cupsLastErrorString)     \
  X(cupsServer)              \
  X(cupsStartDestDocument)   \
  X(cupsUser)                \
  X(cupsWriteRequestData)    \
  X(httpClose)               \
  X(httpConnect2)            \
  X(httpError)               \
  X(httpSetTimeout)          \
  X(ippAddInteger)           \
  X(ippAddString)            \
  X(ippAddStrings)           \
  X(ippDelete)               \
  X(ippFindAttribute)        \
  X(ippGetCount)             \
  X(ippGetInteger)           \
  X(ippGetString)            \
  X(ippGetValueTag)          \
  X(ippNewRequest)           \
  X(ippPort)                 \
  X(pwgMediaForLegacy)       \
  X(pwgMediaForPPD)          \
  X(pwgMediaForPWG)

struct CupsLibrary {
#define ZOBIRA_CUPS_POINTER(name) decltype(&::name) name = nullptr;
  ZOBIRA_CUPS_CALLS(ZOBIRA_CUPS_POINTER)
#undef ZOBIRA_CUPS_POINTER
};

const CupsLibrary* lib = nullptr;  // once load_library() has loaded it

// Loads the library once; why it cannot be loaded, empty when it is.
std::string load_library() {
  static const std::string failure = [] {
    void* const handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
      return std::string("can't load CUPS's client library (") + dlerror() + ")";
    static CupsLibrary loaded;
    std::string missing;
#define ZOBIRA_CUPS_LOAD(name)                                             \
  loaded.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
  if (loaded.name == nullptr && missing.empty()) missing = #name;
    ZOBIRA_CUPS_CALLS(ZOBIRA_CUPS_LOAD)
#undef ZOBIRA_CUPS_LOAD
    if (!missing.empty()) return std::string("CUPS's client library has no ") + missing;
    lib = &loaded;
    return std::string();
  }();
  return failure;
}

constexpr char kFormat[] = "text/plain;charset=utf-8";
constexpr int kConnectTimeoutMs = 30000;

struct DestFree {
  void operator()(cups_dest_t* dest) const { lib->cupsFreeDests(1, dest); }
};
struct InfoFree {
  void operator()(cups_dinfo_t* info) const { lib->cupsFreeDestInfo(info); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFree>;

using Clock = std::chrono::steady_clock;

// Whether the print server takes connections; `why` says why not.
bool server_reachable(std::string& why) {
  http_t* http = lib->httpConnect2(lib->cupsServer(), lib->ippPort(), nullptr, AF_UNSPEC,
                                   lib->cupsEncryption(), 1, kConnectTimeoutMs, nullptr);
  if (http != nullptr) {
    lib->httpClose(http);
    return true;
  }
  why = "the print server is not running";
  return false;
}

// Whether what went wrong on `http` lies with the connection to the server
// (it is not running, it does not answer, it went away) rather than with
// the job or the printer, so that trying again later may succeed.
bool server_trouble(http_t* http) {
  const ipp_status_t status = lib->cupsLastError();
  return (http != CUPS_HTTP_DEFAULT && lib->httpError(http) != 0) ||
         status == IPP_STATUS_ERROR_INTERNAL || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
         status == IPP_STATUS_ERROR_BUSY || status == IPP_STATUS_ERROR_TEMPORARY;
}

// An empty LPDEST or PRINTER names no printer, as lp takes it. (Only the
// helper processes that talk to the print server run this code.)
void forget_empty_printer_names() {
  for (const char* variable : {"LPDEST", "PRINTER"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value == '\0') unsetenv(variable);
  }
}

// The destination lp would use, found on `http`, or nothing with `why`
// saying why not and `server` whether the print server is to blame.
Dest find_destination(http_t* http, std::string& why, bool& server) {
  forget_empty_printer_names();
  Dest dest(lib->cupsGetNamedDest(http, nullptr, nullptr));
  server = false;
  if (dest) return dest;
  if (server_trouble(http) || !server_reachable(why)) {
    server = true;
    if (why.empty() && server_reachable(why)) why = "the print server does not answer";
    return nullptr;
  }
  const char* name = std::getenv("LPDEST");
  if (name == nullptr) name = std::getenv("PRINTER");
  if (name != nullptr) {
    why = std::string("printer ") + name + " does not exist";
  } else {
    why = "no default printer (lpoptions -d chooses one)";
  }
  return nullptr;
}

std::string dest_option(const cups_dest_t& dest, const char* name) {
  const char* value = lib->cupsGetOption(name, dest.num_options, dest.options);
  return value ? value : "";
}

// The printer's attribute `name` of IPP type `tag` (its first value), which
// the destination's options do not hold, asked on `http`; empty when it has
// none.
std::string printer_attribute(http_t* http, const cups_dest_t& dest, const char* name,
                              ipp_tag_t tag) {
  const std::string uri = dest_option(dest, "printer-uri-supported");
  if (uri.empty()) return "";
  ipp_t* request = lib->ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  lib->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  lib->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                    name);
  ipp_t* response = lib->cupsDoRequest(http, request, "/");  // frees the request
  const char* value = lib->ippGetString(lib->ippFindAttribute(response, name, tag), 0, nullptr);
  std::string text = value != nullptr ? value : "";
  lib->ippDelete(response);
  return text;
}

// The printer's own message ("out of paper"); empty when it has none.
std::string state_message(const cups_dest_t& dest) {
  return printer_attribute(CUPS_HTTP_DEFAULT, dest, "printer-state-message", IPP_TAG_TEXT);
}

// The printer's own message, when it gave one, after `line`.
std::string with_state_message(const cups_dest_t& dest, std::string line) {
  const std::string message = state_message(dest);
  if (!message.empty()) line += " (" + message + ")";
  return line;
}

// The destination's options as lp takes them: the person's lpoptions over
// the server's defaults, with the destination's description and state.
std::vector<JobOption> destination_options(const cups_dest_t& dest) {
  std::vector<JobOption> options;
  for (int i = 0; i < dest.num_options; ++i) {
    options.emplace_back(dest.options[i].name, dest.options[i].value);
  }
  return options;
}

PrintResult failed(std::string why) { return {std::move(why), "", {}}; }

double points(int hundredths_of_mm) { return hundredths_of_mm / 2540.0 * 72.0; }

// The print server's media for a name as lp takes it: a PWG name
// ("iso_a5_148x210mm"), a legacy one ("a5") or a PPD's ("A5").
pwg_media_t* media_named(const std::string& name) {
  pwg_media_t* media = lib->pwgMediaForPWG(name.c_str());
  if (media == nullptr) media = lib->pwgMediaForLegacy(name.c_str());
  if (media == nullptr) media = lib->pwgMediaForPPD(name.c_str());
  return media;
}

// The paper of `media` as the printer takes it, named as a person says it
// ("A5"), with the margins the printer gives it, or where the server tells
// of none those a text printer's driver leaves: a quarter of an inch at the
// sides, half an inch at the top and the foot.
Paper paper_of(http_t* http, cups_dest_t& dest, cups_dinfo_t& info, const pwg_media_t& media) {
  Paper paper{media.ppd != nullptr ? media.ppd : media.pwg,
              media.pwg,
              points(media.width),
              points(media.length),
              18,
              18,
              36,
              36};
  cups_size_t size{};
  if (lib->cupsGetDestMediaByName(http, &dest, &info, media.pwg, 0, &size) && size.width > 0 &&
      size.length > 0) {
    paper.width = points(size.width);
    paper.length = points(size.length);
    paper.left = points(size.left);
    paper.right = points(size.right);
    paper.bottom = points(size.bottom);
    paper.top = points(size.top);
  }
  return paper;
}

// The values of the printer's attribute `name` (its "-supported" one), as
// text; empty when it tells of none.
std::vector<std::string> supported(http_t* http, cups_dest_t& dest, cups_dinfo_t& info,
                                   const char* name) {
  std::vector<std::string> values;
  ipp_attribute_t* attribute = lib->cupsFindDestSupported(http, &dest, &info, name);
  const int count = attribute != nullptr ? lib->ippGetCount(attribute) : 0;
  for (int i = 0; i < count; ++i) {
    switch (lib->ippGetValueTag(attribute)) {
      case IPP_TAG_INTEGER:
      case IPP_TAG_ENUM:
        values.push_back(std::to_string(lib->ippGetInteger(attribute, i)));
        break;
      case IPP_TAG_KEYWORD:
      case IPP_TAG_NAME:
        if (const char* value = lib->ippGetString(attribute, i, nullptr)) values.push_back(value);
        break;
      default:
        return {};  // a range or a kind that lists no values: any value may do
    }
  }
  return values;
}

// Whether the printer's media include paper of the size of `media`.
bool has_media(const std::vector<std::string>& list, const pwg_media_t& media) {
  constexpr int kTolerance = 100;  // hundredths of a millimetre: borderless sizes differ so
  for (const std::string& name : list) {
    const pwg_media_t* other = lib->pwgMediaForPWG(name.c_str());
    if (other != nullptr && std::abs(other->width - media.width) <= kTolerance &&
        std::abs(other->length - media.length) <= kTolerance) {
      return true;
    }
  }
  return false;
}

// What the job is planned from: the destination's options, the paper they
// name (else the printer's default; A4 where the server tells of neither)
// and whether the printer has it, else what it has instead (its default,
// else A4 or Letter, else its first), and what the printer can do.
JobRequest job_request(http_t* http, cups_dest_t& dest, cups_dinfo_t& info,
                       std::span<const JobOption> options) {
  JobRequest request;
  request.printer = dest.name;
  request.destination = options;
  std::string name = dest_option(dest, "media");
  if (name.empty()) name = dest_option(dest, "PageSize");
  const std::string fallback = printer_attribute(http, dest, "media-default", IPP_TAG_KEYWORD);
  if (name.empty()) name = fallback;
  const pwg_media_t* media = media_named(name);
  if (media == nullptr) media = lib->pwgMediaForPWG("iso_a4_210x297mm");
  request.paper = paper_of(http, dest, info, *media);
  const std::vector<std::string> list = supported(http, dest, info, "media");
  request.paper_available = list.empty() || has_media(list, *media);
  if (!request.paper_available) {
    const pwg_media_t* instead = nullptr;
    for (const std::string& candidate : {fallback, std::string("iso_a4_210x297mm"),
                                         std::string("na_letter_8.5x11in"), list.front()}) {
      const pwg_media_t* found = media_named(candidate);
      if (found != nullptr && has_media(list, *found)) {
        instead = found;
        break;
      }
    }
    if (instead != nullptr) {
      request.fallback = paper_of(http, dest, info, *instead);
    } else {
      request.paper_available = true;  // nothing better to offer: the server decides
    }
  }
  for (const char* option : {"sides", "number-up", "orientation-requested"}) {
    request.limits.supported.emplace_back(option, supported(http, dest, info, option));
  }
  return request;
}

// The job's plan on `http` for `dest`, whose information `info` holds.
JobPlan plan_for(http_t* http, cups_dest_t& dest, cups_dinfo_t& info) {
  const std::vector<JobOption> options = destination_options(dest);
  return plan_job(job_request(http, dest, info, options));
}

}  // namespace

DestinationCheck CupsClient::check_destination() const {
  DestinationCheck check;
  check.problem = load_library();
  if (!check.problem.empty()) {
    check.takes_job = false;
    return check;
  }
  bool server = false;
  const Dest dest = find_destination(CUPS_HTTP_DEFAULT, check.problem, server);
  if (!dest) {
    check.takes_job = false;
    return check;
  }
  const std::string name = dest->name;
  if (dest_option(*dest, "printer-is-accepting-jobs") == "false") {
    check.takes_job = false;
    check.problem = with_state_message(*dest, "printer " + name + " is not accepting jobs");
    return check;
  }
  if (dest_option(*dest, "printer-state") == std::to_string(IPP_PSTATE_STOPPED)) {
    check.paused = true;
    check.problem =
        with_state_message(*dest, "printer " + name + " is paused, the listing waits in its queue");
  }
  const std::unique_ptr<cups_dinfo_t, InfoFree> info(
      lib->cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  if (info) {
    const JobPlan plan = plan_for(CUPS_HTTP_DEFAULT, *dest, *info);
    check.before = plan.before;
    check.printer = name;
    check.paper = plan.paper;
    check.model = plan.model;
  }
  return check;
}

namespace {

// What one try at sending the job came to: taken, refused for good, or
// stopped by trouble with the server, after which another try may succeed
// if nothing of the document had gone yet.
struct Attempt {
  enum class Result { kTaken, kRefused, kServerTrouble };
  Attempt(Result result, std::string why) : result(result), why(std::move(why)) {}
  Result result;
  std::string why;
  std::string notice;  // what was chosen for the paper
  ServerJob job;       // the job made on the server, if one was
  bool began = false;  // whether the document has begun to go
};

// How long a connection waits for the server: until the deadline, however
// long the server stands still meanwhile, unless the document it sends is
// abandoned.
struct Waits {
  Clock::time_point deadline;
  const JobStream* document = nullptr;
};

int keep_waiting(http_t*, void* data) {
  const Waits& waits = *static_cast<const Waits*>(data);
  return Clock::now() < waits.deadline && !(waits.document && waits.document->abandoned());
}

struct HttpClose {
  void operator()(http_t* http) const { lib->httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

// A connection of its own to the server, that waits for its answers as
// `waits` says; none when the server takes no connection.
Http connect(const Waits& waits) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(waits.deadline - Clock::now());
  Http http(lib->httpConnect2(
      lib->cupsServer(), lib->ippPort(), nullptr, AF_UNSPEC, lib->cupsEncryption(), 1,
      static_cast<int>(std::clamp<long>(left.count(), 1, kConnectTimeoutMs)), nullptr));
  if (http) lib->httpSetTimeout(http.get(), 1.0, keep_waiting, const_cast<Waits*>(&waits));
  return http;
}

// Cancels `job` on a connection of its own: the one that sent it may be in
// the middle of a request. A server that stands still has the request
// waiting for it when it goes on.
void cancel(cups_dest_t& dest, const ServerJob& job) {
  const Waits waits{Clock::now() + std::chrono::seconds(5)};
  if (const Http http = connect(waits)) lib->cupsCancelDestJob(http.get(), &dest, job.id);
}

// Makes the job with its options on `http` and sends the document into it
// as it comes.
Attempt send(http_t* http, cups_dest_t& dest, JobStream& document, const std::string& title) {
  const auto trouble = [http](std::string why) {
    const bool server = server_trouble(http);
    if (why.empty()) why = lib->cupsLastErrorString();
    return Attempt{server ? Attempt::Result::kServerTrouble : Attempt::Result::kRefused, why};
  };
  cups_dest_t* const destination = &dest;
  const std::unique_ptr<cups_dinfo_t, InfoFree> info(lib->cupsCopyDestInfo(http, destination));
  if (!info) return trouble("");
  const JobPlan settings = plan_for(http, *destination, *info);
  int num_options = 0;
  cups_option_t* options = nullptr;
  for (const auto& [name, value] : settings.options) {
    num_options = lib->cupsAddOption(name.c_str(), value.c_str(), num_options, &options);
  }
  ServerJob job{dest.name, dest_option(dest, "printer-uri-supported"), 0};
  if (lib->cupsCreateDestJob(http, destination, info.get(), &job.id, title.c_str(), num_options,
                             options) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    lib->cupsFreeOptions(num_options, options);
    Attempt failed = trouble("");
    failed.job = job;
    return failed;
  }
  bool sent = lib->cupsStartDestDocument(http, destination, info.get(), job.id, title.c_str(),
                                         kFormat, num_options, options, 1) == HTTP_STATUS_CONTINUE;
  lib->cupsFreeOptions(num_options, options);
  Attempt attempt{Attempt::Result::kRefused, ""};
  attempt.job = job;
  char buffer[64 * 1024];
  SequentialFile::Read got;
  while (sent && !got.error && (got = document.read(buffer, sizeof buffer)).size != 0) {
    attempt.began = true;
    sent = lib->cupsWriteRequestData(http, buffer, got.size) == HTTP_STATUS_CONTINUE;
  }
  if (sent && (got.error || !document.complete())) {
    // Never finished: the server has no whole document to print.
    attempt.why = got.error ? "the job could not be kept" : "the listing was cut short";
    return attempt;
  }
  if (sent &&
      lib->cupsFinishDestDocument(http, destination, info.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
    attempt.result = Attempt::Result::kTaken;
    attempt.notice = settings.notice;
    return attempt;
  }
  const Attempt lost = trouble("");
  attempt.result = lost.result;
  attempt.why = lost.why;
  if (attempt.began && lost.result == Attempt::Result::kServerTrouble) {
    // Sending it again might print it twice, or what went of it once.
    attempt.result = Attempt::Result::kRefused;
    attempt.why = sent ? "the print server went away as the job was sent (" + lost.why +
                             "); it may or may not print"
                       : "the print server went away while the job was sent (" + lost.why + ")";
  }
  return attempt;
}

// One try, on a connection of its own.
Attempt try_to_print(JobStream& document, const std::string& title, const Waits& waits) {
  Http http = connect(waits);
  if (!http) return {Attempt::Result::kServerTrouble, "the print server is not running"};
  std::string why;
  bool server = false;
  const Dest dest = find_destination(http.get(), why, server);
  if (!dest) {
    return {server ? Attempt::Result::kServerTrouble : Attempt::Result::kRefused, why};
  }
  Attempt attempt = send(http.get(), *dest, document, title);
  if (attempt.result != Attempt::Result::kTaken && attempt.job.id != 0) {
    // Whatever went of the document, nothing of it prints.
    http.reset();
    cancel(*dest, attempt.job);
    if (attempt.began) attempt.why += "; its job was cancelled";
  }
  return attempt;
}

// Waits `pause`, less when the document is abandoned meanwhile.
void pause_for(Clock::duration pause, const JobStream& document) {
  const Clock::time_point until = Clock::now() + pause;
  while (Clock::now() < until && !document.abandoned()) {
    std::this_thread::sleep_for(
        std::min<Clock::duration>(std::chrono::milliseconds(100), until - Clock::now()));
  }
}

}  // namespace

PrintResult CupsClient::print(JobStream& document, const std::string& title,
                              std::chrono::seconds patience) const {
  const std::string why = load_library();
  if (!why.empty()) return failed(why);
  if (!document.wait_for_start()) return {};  // nothing to print
  const Waits waits{Clock::now() + patience, &document};
  std::chrono::seconds pause(1);
  for (;;) {
    const Attempt attempt = try_to_print(document, title, waits);
    if (attempt.result == Attempt::Result::kTaken) return {"", attempt.notice, attempt.job};
    if (attempt.result == Attempt::Result::kRefused || attempt.began) return failed(attempt.why);
    if (document.abandoned()) return failed("the listing was cut short before the job went");
    if (Clock::now() >= waits.deadline) {
      return failed("the print server had not taken the job after " +
                    std::to_string(patience.count()) + " s (" + attempt.why + ")");
    }
    pause_for(std::min<Clock::duration>(pause, waits.deadline - Clock::now()), document);
    pause = std::min(pause * 2, std::chrono::seconds(30));
  }
}

namespace {

// A job's state at the server, as Get-Job-Attributes tells it.
struct JobState {
  int state = 0;  // ipp_jstate_t, 0 when the server did not say
  std::vector<std::string> reasons;
  std::string message;  // the job's own, else its printer's for it
};

JobState job_state(const ServerJob& job, const Waits& waits) {
  JobState found;
  const Http http = connect(waits);
  if (!http) return found;
  ipp_t* request = lib->ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  lib->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                    job.printer_uri.c_str());
  lib->ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job.id);
  lib->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                    lib->cupsUser());
  static const char* const kWanted[] = {"job-state", "job-state-reasons", "job-state-message",
                                        "job-printer-state-message"};
  lib->ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                     std::size(kWanted), nullptr, kWanted);
  ipp_t* response = lib->cupsDoRequest(http.get(), request, "/");  // frees the request
  if (ipp_attribute_t* state = lib->ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
    found.state = lib->ippGetInteger(state, 0);
  }
  if (ipp_attribute_t* reasons =
          lib->ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD)) {
    for (int i = 0; i < lib->ippGetCount(reasons); ++i) {
      const char* reason = lib->ippGetString(reasons, i, nullptr);
      if (reason != nullptr && std::strcmp(reason, "none") != 0) found.reasons.emplace_back(reason);
    }
  }
  for (const char* name : {"job-state-message", "job-printer-state-message"}) {
    const char* message =
        lib->ippGetString(lib->ippFindAttribute(response, name, IPP_TAG_TEXT), 0, nullptr);
    if (found.message.empty() && message != nullptr) found.message = message;
  }
  lib->ippDelete(response);
  return found;
}

// What the server said of the job: its message, else its reasons.
std::string server_words(const JobState& state) {
  if (!state.message.empty()) return state.message;
  std::string words;
  for (const std::string& reason : state.reasons) words += (words.empty() ? "" : ", ") + reason;
  return words.empty() ? "no reason given" : words;
}

bool has_reason(const JobState& state, std::string_view reason) {
  return std::find(state.reasons.begin(), state.reasons.end(), reason) != state.reasons.end();
}

// What a job that has ended came to; none while it goes on.
std::optional<JobEnd> job_end(const ServerJob& job, const JobState& state) {
  const std::string words = " (" + server_words(state) + ")";
  switch (state.state) {
    case IPP_JSTATE_COMPLETED:
      if (has_reason(state, "job-completed-with-errors")) {
        return JobEnd{false, "the printer finished the job with errors" + words};
      }
      return JobEnd{true, ""};
    case IPP_JSTATE_HELD:
      return JobEnd{false, "the print server holds the job" + words + "; lp -i " + job.printer +
                               "-" + std::to_string(job.id) + " -H resume releases it"};
    case IPP_JSTATE_STOPPED:
      return JobEnd{false, "the print server stopped the job" + words};
    case IPP_JSTATE_CANCELED:
      return JobEnd{false, "the job was cancelled at the print server" + words};
    case IPP_JSTATE_ABORTED:
      return JobEnd{false, "the print server aborted the job" + words};
    default:
      return std::nullopt;
  }
}

}  // namespace

JobEnd CupsClient::follow(const ServerJob& job, std::chrono::seconds patience) const {
  const std::string why = load_library();
  if (!why.empty()) return {false, why};
  const Waits waits{Clock::now() + patience};
  std::chrono::milliseconds pause(100);
  for (;;) {
    const JobState state = job_state(job, waits);
    if (const std::optional<JobEnd> end = job_end(job, state)) return *end;
    if (Clock::now() >= waits.deadline) {
      return {false, "the job had not ended at the print server after " +
                         std::to_string(patience.count()) + " s" +
                         (state.state == 0 ? " (the print server does not answer)"
                                           : " (" + server_words(state) + ")")};
    }
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, waits.deadline - Clock::now()));
    pause = std::min(pause * 2, std::chrono::milliseconds(2000));
  }
}

}  // namespace zobira
