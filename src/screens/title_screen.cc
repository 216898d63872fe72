#include "screens/screens.h"

namespace zobira {

void title_screen(Console&) {}

}  // namespace zobira
