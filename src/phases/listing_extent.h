// How long a listing will be before it runs: its combinations, the screens
// it fills and the sheets its print job takes. Both editions tell it before
// a person chooses, and it must agree with what the listing then does, so it
// is measured by the listing itself.
#ifndef ZOBIRA_PHASES_LISTING_EXTENT_H_
#define ZOBIRA_PHASES_LISTING_EXTENT_H_

#include <cstdint>

#include "console/system.h"
#include "phases/choice.h"
#include "phases/listing.h"

namespace zobira {

struct ListingExtent {
  long long combinations = 0;  // as the screen listing writes them
  int screens = 0;             // screen pages that show a combination
  int sheets = 0;              // printed sheets that hold a combination
  uint64_t print_bytes = 0;    // the print job's document (print_document.h), 0 for no job
  ListFaults faults;           // lists that could not be opened or read whole
};

// Measures the listing for `answers` (its destination is not used: both are
// measured) with the lists of `directory` in `system` (a NarrowedSystem
// measures the narrowed lists), by running it on a terminal that shows
// nothing, waits for nothing and answers every prompt with a space, and on a
// printer that keeps nothing. Reads both lists twice for every first name.
// The print job's bytes are counted up to `print_stop`: a print_bytes
// larger than that is only known to be.
ListingExtent measure_listing(System& system, const choice& answers, const char* directory,
                              uint64_t print_stop = UINT64_MAX);

// The size in bytes of the print job's document for `answers` (printed,
// whatever their destination), measured in the same way on the paper alone;
// the listing stops once the document has passed `stop_past` bytes, and the
// size given is then larger than `stop_past`, and no larger than it by
// more than the listing writes in one line.
uint64_t measure_print_job(System& system, const choice& answers, const char* directory,
                           uint64_t stop_past = UINT64_MAX);

}  // namespace zobira

#endif  // ZOBIRA_PHASES_LISTING_EXTENT_H_
