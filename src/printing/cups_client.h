// The print server as CUPS's client library sees it. The destination is
// found the way lp finds it: LPDEST, then PRINTER, then the user's
// lpoptions, then the server's default, on the server that CUPS_SERVER or
// the client configuration names. Jobs carry the destination's options as
// lp sends them, and the listing's page layout fitted to their paper where
// the person set none (see job_options.h), settled before the first byte
// of the document goes; the document is sent as it comes, and a job whose
// document is not whole is cancelled. A job that the server cannot take for
// now (it is not running, does not answer or goes away) before any of it
// has gone is tried again, with pauses that grow to 30 s, until the
// patience runs out; a server that stands still (stopped) is waited for as
// long. A job the server took is followed as `lp -w` would, until it has
// completed, stopped, been held, aborted or cancelled.
#ifndef ZOBIRA_PRINTING_CUPS_CLIENT_H_
#define ZOBIRA_PRINTING_CUPS_CLIENT_H_

#include <chrono>
#include <string>

#include "printing/print_service.h"

namespace zobira {

class CupsClient : public PrintService {
 public:
  DestinationCheck check_destination() const override;
  PrintResult print(JobStream& document, const std::string& title,
                    std::chrono::seconds patience) const override;
  JobEnd follow(const ServerJob& job, std::chrono::seconds patience) const override;
};

}  // namespace zobira

#endif  // ZOBIRA_PRINTING_CUPS_CLIENT_H_
