// The run sequence: the five phases, once each, in order.
#ifndef ZOBIRA_PHASES_RUN_H_
#define ZOBIRA_PHASES_RUN_H_

#include <string>

#include "console/console.h"
#include "console/printer.h"
#include "console/system.h"
#include "phases/choice.h"
#include "phases/choice_dialog.h"
#include "phases/listing.h"

namespace zobira {

// How a run ended: its exit status, and a line to tell on
// standard error once the terminal is back ("" for none).
struct Outcome {
  int status = 0;
  std::string complaint;
  bool lists_missing = false;  // a name list could not be opened
};

// Follows a run from outside it: the browser edition's page learns from it
// each question the dialog asks (as a DialogObserver), when the listing
// runs, for which answers, and (as a ListingObserver) each page and
// combination it writes.
class RunObserver : public DialogObserver, public ListingObserver {
 public:
  // The dialog is over and the listing starts, for `answers`.
  virtual void listing_begins(const choice& answers) = 0;
  // The listing has ended, normally or by ESC; the closing screen follows.
  virtual void listing_ended() = 0;
};

// "can't open the name list 'X' in the folder 'D'", or both lists' names;
// "can't read the name list 'X' in the folder 'D': why" for each list whose
// reading failed, with the lists looked for in `directory`.
std::string list_faults(const ListFaults& faults, const char* directory);

// Runs the whole program on `console` and `printer`, with the name lists
// looked for in `lists_directory` of `system`, telling `observer` (if any)
// of the dialog's questions and of the listing.
// Ends with status 0, or 1 with a line naming the lists and the folder when
// a name list could not be opened or read whole.
Outcome run(Console& console, Printer& printer, System& system, const char* lists_directory = ".",
            RunObserver* observer = nullptr);

}  // namespace zobira

#endif  // ZOBIRA_PHASES_RUN_H_
