#include "printing/cups_client.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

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
  X(ippPort)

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

// Job options for a page of 80 columns on A4 and on Letter: 12 characters
// to the inch make 6.7 inches of text, and 6 lines to the inch hold a
// double-spaced sheet of 26 rows in 9 inches; the margins leave room for
// the paper's edges on either size.
constexpr const char* kJobOptions[][2] = {
    {"cpi", "12"},
    {"lpi", "6"},
    {"page-left", "54"},
    {"page-top", "54"},
};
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

// The printer's own message ("out of paper"), which the destination's
// options do not hold; empty when it has none.
std::string state_message(const cups_dest_t& dest) {
  const std::string uri = dest_option(dest, "printer-uri-supported");
  if (uri.empty()) return "";
  ipp_t* request = lib->ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  lib->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  lib->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                    "printer-state-message");
  ipp_t* response = lib->cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");  // frees the request
  const char* message = lib->ippGetString(
      lib->ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT), 0, nullptr);
  std::string text = message != nullptr ? message : "";
  lib->ippDelete(response);
  return text;
}

// The printer's own message, when it gave one, after `line`.
std::string with_state_message(const cups_dest_t& dest, std::string line) {
  const std::string message = state_message(dest);
  if (!message.empty()) line += " (" + message + ")";
  return line;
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

std::string CupsClient::print(SequentialFile& document, const std::string& title) const {
  std::string why = load_library();
  if (!why.empty()) return why;
  const Dest dest = find_destination(why);
  if (!dest) return why;
  // The server that CUPS_SERVER or the configuration names, as lp uses it:
  // a queue's own address may name another host.
  http_t* const http = CUPS_HTTP_DEFAULT;
  const std::unique_ptr<cups_dinfo_t, InfoFree> info(lib->cupsCopyDestInfo(http, dest.get()));
  if (!info) return lib->cupsLastErrorString();
  int num_options = 0;
  cups_option_t* options = nullptr;
  for (const auto& option : kJobOptions) {
    num_options = lib->cupsAddOption(option[0], option[1], num_options, &options);
  }
  int job = 0;
  if (lib->cupsCreateDestJob(http, dest.get(), info.get(), &job, title.c_str(), num_options,
                             options) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    lib->cupsFreeOptions(num_options, options);
    return lib->cupsLastErrorString();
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
    return "";
  }
  if (why.empty()) why = lib->cupsLastErrorString();
  lib->cupsCancelDestJob(http, dest.get(), job);
  return why;
}

}  // namespace zobira
