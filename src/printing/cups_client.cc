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
  X(cupsWriteRequestData)    \
  X(httpClose)               \
  X(httpConnect2)            \
  X(httpError)               \
  X(httpSetTimeout)          \
  X(ippAddString)            \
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

PrintResult failed(std::string why) { return {std::move(why), ""}; }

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
// stopped by trouble with the server, after which another try may succeed.
struct Attempt {
  enum class Result { kTaken, kRefused, kServerTrouble };
  Attempt(Result result, std::string why, std::string notice = "")
      : result(result), why(std::move(why)), notice(std::move(notice)) {}
  Result result;
  std::string why;
  std::string notice;  // what was chosen for the paper, once taken
};

// Whether to go on waiting for a server that has not answered: until the
// deadline, however long it stands still meanwhile.
int keep_waiting(http_t*, void* deadline) {
  return Clock::now() < *static_cast<const Clock::time_point*>(deadline);
}

struct HttpClose {
  void operator()(http_t* http) const { lib->httpClose(http); }
};

// Sends the listing as one job on `http`; `job` is the job made on the
// server, 0 until there is one.
Attempt send(http_t* http, cups_dest_t& dest, SequentialFile& document, const std::string& title,
             int& job) {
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
  if (lib->cupsCreateDestJob(http, destination, info.get(), &job, title.c_str(), num_options,
                             options) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    lib->cupsFreeOptions(num_options, options);
    return trouble("");
  }
  bool sent = lib->cupsStartDestDocument(http, destination, info.get(), job, title.c_str(), kFormat,
                                         num_options, options, 1) == HTTP_STATUS_CONTINUE;
  lib->cupsFreeOptions(num_options, options);
  std::string why;
  char buffer[64 * 1024];
  SequentialFile::Read got;
  if (const std::error_code error = document.rewind()) got.error = error;
  while (sent && !got.error && (got = document.read(buffer, sizeof buffer)).size != 0) {
    sent = lib->cupsWriteRequestData(http, buffer, got.size) == HTTP_STATUS_CONTINUE;
  }
  if (got.error) {
    why = "can't read the listing: " + got.error.message();
    sent = false;
  }
  if (lib->cupsFinishDestDocument(http, destination, info.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE &&
      sent) {
    return {Attempt::Result::kTaken, "", settings.notice};
  }
  if (!why.empty()) return {Attempt::Result::kRefused, why};
  Attempt lost = trouble("");
  if (sent && lost.result == Attempt::Result::kServerTrouble) {
    // The whole document went; whether the server has the job cannot be
    // told, and sending it again might print it twice.
    lost = {Attempt::Result::kRefused, "the print server went away as the job was sent (" +
                                           lost.why + "); it may or may not print"};
  }
  return lost;
}

// One try, on a connection of its own that waits for an answer until
// `deadline`.
Attempt try_to_print(SequentialFile& document, const std::string& title,
                     const Clock::time_point& deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  const std::unique_ptr<http_t, HttpClose> http(lib->httpConnect2(
      lib->cupsServer(), lib->ippPort(), nullptr, AF_UNSPEC, lib->cupsEncryption(), 1,
      static_cast<int>(std::clamp<long>(left.count(), 1, kConnectTimeoutMs)), nullptr));
  if (!http) return {Attempt::Result::kServerTrouble, "the print server is not running"};
  lib->httpSetTimeout(http.get(), 1.0, keep_waiting, const_cast<Clock::time_point*>(&deadline));
  std::string why;
  bool server = false;
  const Dest dest = find_destination(http.get(), why, server);
  if (!dest) {
    return {server ? Attempt::Result::kServerTrouble : Attempt::Result::kRefused, why};
  }
  int job = 0;
  Attempt attempt = send(http.get(), *dest, document, title, job);
  if (attempt.result != Attempt::Result::kTaken && job != 0) {
    lib->cupsCancelDestJob(http.get(), dest.get(), job);
  }
  return attempt;
}

}  // namespace

PrintResult CupsClient::print(SequentialFile& document, const std::string& title,
                              std::chrono::seconds patience) const {
  const std::string why = load_library();
  if (!why.empty()) return failed(why);
  const Clock::time_point deadline = Clock::now() + patience;
  std::chrono::seconds pause(1);
  for (;;) {
    const Attempt attempt = try_to_print(document, title, deadline);
    if (attempt.result != Attempt::Result::kServerTrouble) return {attempt.why, attempt.notice};
    if (Clock::now() >= deadline) {
      return failed("the print server had not taken the job after " +
                    std::to_string(patience.count()) + " s (" + attempt.why + ")");
    }
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - Clock::now()));
    pause = std::min(pause * 2, std::chrono::seconds(30));
  }
}

}  // namespace zobira
