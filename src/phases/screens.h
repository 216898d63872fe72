// The three fixed, timed screens around the work.
#ifndef ZOBIRA_PHASES_SCREENS_H_
#define ZOBIRA_PHASES_SCREENS_H_

#include "console/console.h"

namespace zobira {

// The blue title screen with the name in block letters and six greetings,
// about 12 seconds; reads no key.
void title_screen(Console& console);
// The explanation on rows 1 to 11, light grey on blue; no pause.
void intro_screen(Console& console);
// Farewell, the maker's note and address, then a 2000 ms pause.
void closing_screen(Console& console);

}  // namespace zobira

#endif  // ZOBIRA_PHASES_SCREENS_H_
