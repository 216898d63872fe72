#include "listing/listing.h"

namespace zobira {

void listing(Console&, Printer&, const choice&) {}

}  // namespace zobira
