/*
 * Both screens return at once and leave the console untouched.
 */
#include "screens/screens.h"

namespace zobira {

void intro_screen(Console&) {}

void closing_screen(Console&) {}

}  // namespace zobira
