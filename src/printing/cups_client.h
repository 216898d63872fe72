// The print server as CUPS's client library sees it. The destination is
// found the way lp finds it: LPDEST, then PRINTER, then the user's
// lpoptions, then the server's default, on the server that CUPS_SERVER or
// the client configuration names. Jobs carry the destination's options as
// lp sends them, and the listing's page layout fitted to their paper where
// the person set none (see job_options.h); a job that the server refuses
// midway is cancelled. A job that the server cannot take for now (it is not
// running, does not answer or goes away) is tried again, with pauses that
// grow to 30 s, until the patience runs out; a server that stands still
// (stopped) is waited for as long.
#ifndef ZOBIRA_PRINTING_CUPS_CLIENT_H_
#define ZOBIRA_PRINTING_CUPS_CLIENT_H_

#include <chrono>
#include <string>

#include "printing/print_service.h"

namespace zobira {

class CupsClient : public PrintService {
 public:
  DestinationCheck check_destination() const override;
  PrintResult print(SequentialFile& document, const std::string& title,
                    std::chrono::seconds patience) const override;
};

}  // namespace zobira

#endif  // ZOBIRA_PRINTING_CUPS_CLIENT_H_
