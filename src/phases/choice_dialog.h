// The questions below the introduction that fill the choice record.
#ifndef ZOBIRA_PHASES_CHOICE_DIALOG_H_
#define ZOBIRA_PHASES_CHOICE_DIALOG_H_

#include <string_view>

#include "console/console.h"
#include "phases/choice.h"

namespace zobira {

// Follows the dialog from outside: the browser edition's page learns from it
// which question the screen asks, to offer its answers beside the screen.
class DialogObserver {
 public:
  virtual ~DialogObserver() = default;
  // A question is asked (again, after a refused answer), its prompt on the
  // screen and its answer not yet read. `field` names what it asks for, as
  // the choice record does: "firstinitial", "middleinitial", "lastname",
  // "sex", "thats_it" (the confirmation) or "dest". `offered` is the
  // answers its prompt offers, as the prompt words them, each beginning
  // with the letter to type ("Male/Female"); "" where any text is taken.
  virtual void question_asked(const char* /*field*/, std::string_view /*offered*/) {}
};

// Asks for the initials, the last name, boys' or girls' names, confirms and
// asks for the destination; returns once `answers` is complete. Tells
// `observer` (if any) each question as it is asked.
void choice_dialog(Console& console, choice& answers, DialogObserver* observer = nullptr);

}  // namespace zobira

#endif  // ZOBIRA_PHASES_CHOICE_DIALOG_H_
