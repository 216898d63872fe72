/*
 * Takes one console through the screens, dialog and listing in a fixed order, the dialog receiving
 * the answers before the listing gets them.
 */
#include "run.h"

#include "choice.h"
#include "dialog/choice_dialog.h"
#include "listing/listing.h"
#include "screens/screens.h"

namespace zobira {

int run(Console& console, Printer& printer, const char* lists_directory,
        RunObserver* observer) {
  choice answers;
  title_screen(console);
  intro_screen(console);
  choice_dialog(console, answers);
  // The observer is optional, so null skips both calls.
  if (observer) observer->listing_begins(answers);
  listing(console, printer, answers, lists_directory);
  if (observer) observer->listing_ended();
  closing_screen(console);
  return 0;
}

}  // namespace zobira
