#include "printing/cups_client.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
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
  X(cupsFinishDestDocument)  \
  X(cupsFreeDestInfo)        \
  X(cupsFreeDests)           \
  X(cupsFreeOptions)         \
  X(cupsGetDestMediaByName)  \
  X(cupsGetNamedDest)        \
  X(cupsGetOption)           \
  X(cupsLastErrorString)     \
  X(cupsServer)              \
  X(cupsStartDestDocument)   \
  X(cupsWriteRequestData)    \
  X(httpClose)               \
  X(httpConnect2)            \
  X(ippAddString)            \
  X(ippDelete)               \
  X(ippFindAttribute)        \
  X(ippGetString)            \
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

// The destination lp would use, or nothing with `why` saying why not.
Dest find_destination(std::string& why) {
  Dest dest(lib->cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
  if (dest || !server_reachable(why)) return dest;
  const char* name = std::getenv("LPDEST");
  if (name == nullptr) name = std::getenv("PRINTER");
  if (name != nullptr && *name != '\0') {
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
// the destination's options do not hold; empty when it has none.
std::string printer_attribute(const cups_dest_t& dest, const char* name, ipp_tag_t tag) {
  const std::string uri = dest_option(dest, "printer-uri-supported");
  if (uri.empty()) return "";
  ipp_t* request = lib->ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  lib->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  lib->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                    name);
  ipp_t* response = lib->cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");  // frees the request
  const char* value = lib->ippGetString(lib->ippFindAttribute(response, name, tag), 0, nullptr);
  std::string text = value != nullptr ? value : "";
  lib->ippDelete(response);
  return text;
}

// The printer's own message ("out of paper"); empty when it has none.
std::string state_message(const cups_dest_t& dest) {
  return printer_attribute(dest, "printer-state-message", IPP_TAG_TEXT);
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

// Paper of the size given with the margins a text printer's driver leaves
// where the server tells of none: a quarter of an inch at the sides, half an
// inch at the top and the foot.
Paper with_text_margins(std::string name, double width, double length) {
  return {std::move(name), width, length, 18, 18, 36, 36};
}

// The paper the job prints on: the one its options name, otherwise the
// printer's default, with the margins the printer gives it; A4 where the
// server tells of neither.
Paper job_paper(http_t* http, cups_dest_t& dest, cups_dinfo_t& info) {
  std::string name = dest_option(dest, "media");
  if (name.empty()) name = dest_option(dest, "PageSize");
  const bool named = !name.empty();
  if (!named) name = printer_attribute(dest, "media-default", IPP_TAG_KEYWORD);
  pwg_media_t* media = lib->pwgMediaForPWG(name.c_str());
  if (media == nullptr) media = lib->pwgMediaForLegacy(name.c_str());
  if (media == nullptr) media = lib->pwgMediaForPPD(name.c_str());
  if (media == nullptr) return with_text_margins("A4", 595, 842);
  const std::string shown = named ? name : media->ppd != nullptr ? media->ppd : media->pwg;
  cups_size_t size{};
  if (lib->cupsGetDestMediaByName(http, &dest, &info, media->pwg, 0, &size) && size.width > 0 &&
      size.length > 0) {
    return {shown,
            points(size.width),
            points(size.length),
            points(size.left),
            points(size.right),
            points(size.bottom),
            points(size.top)};
  }
  return with_text_margins(shown, points(media->width), points(media->length));
}

}  // namespace

DestinationCheck CupsClient::check_destination() const {
  DestinationCheck check;
  check.problem = load_library();
  if (!check.problem.empty()) {
    check.takes_job = false;
    return check;
  }
  const Dest dest = find_destination(check.problem);
  if (!dest) {
    check.takes_job = false;
    return check;
  }
  const std::string name = dest->name;
  if (dest_option(*dest, "printer-is-accepting-jobs") == "false") {
    check.takes_job = false;
    check.problem = with_state_message(*dest, "printer " + name + " is not accepting jobs");
  } else if (dest_option(*dest, "printer-state") == std::to_string(IPP_PSTATE_STOPPED)) {
    check.problem =
        with_state_message(*dest, "printer " + name + " is paused, the listing waits in its queue");
  }
  return check;
}

PrintResult CupsClient::print(SequentialFile& document, const std::string& title) const {
  std::string why = load_library();
  if (!why.empty()) return failed(why);
  const Dest dest = find_destination(why);
  if (!dest) return failed(why);
  // The server that CUPS_SERVER or the configuration names, as lp uses it:
  // a queue's own address may name another host.
  http_t* const http = CUPS_HTTP_DEFAULT;
  const std::unique_ptr<cups_dinfo_t, InfoFree> info(lib->cupsCopyDestInfo(http, dest.get()));
  if (!info) return failed(lib->cupsLastErrorString());
  const JobOptions settings =
      job_options(destination_options(*dest), job_paper(http, *dest, *info));
  int num_options = 0;
  cups_option_t* options = nullptr;
  for (const auto& [name, value] : settings.options) {
    num_options = lib->cupsAddOption(name.c_str(), value.c_str(), num_options, &options);
  }
  int job = 0;
  if (lib->cupsCreateDestJob(http, dest.get(), info.get(), &job, title.c_str(), num_options,
                             options) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    lib->cupsFreeOptions(num_options, options);
    return failed(lib->cupsLastErrorString());
  }
  bool sent = lib->cupsStartDestDocument(http, dest.get(), info.get(), job, title.c_str(), kFormat,
                                         num_options, options, 1) == HTTP_STATUS_CONTINUE;
  lib->cupsFreeOptions(num_options, options);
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
  if (lib->cupsFinishDestDocument(http, dest.get(), info.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE &&
      sent) {
    return {"", settings.notice};
  }
  if (why.empty()) why = lib->cupsLastErrorString();
  lib->cupsCancelDestJob(http, dest.get(), job);
  return failed(why);
}

}  // namespace zobira
