#include "run.h"

#include "choice.h"
#include "dialog/choice_dialog.h"
#include "listing/listing.h"
#include "screens/screens.h"

namespace zobira {

int run(Console& console, Printer& printer, const char* lists_directory) {
  choice answers;
  title_screen(console);
  intro_screen(console);
  choice_dialog(console, answers);
  listing(console, printer, answers, lists_directory);
  closing_screen(console);
  return 0;
}

}  // namespace zobira
