// The questions below the introduction that fill the choice record.
#ifndef ZOBIRA_PHASES_CHOICE_DIALOG_H_
#define ZOBIRA_PHASES_CHOICE_DIALOG_H_

#include "console/console.h"
#include "phases/choice.h"

namespace zobira {

// Asks for the initials, the last name, boys' or girls' names, confirms and
// asks for the destination; returns once `answers` is complete.
void choice_dialog(Console& console, choice& answers);

}  // namespace zobira

#endif  // ZOBIRA_PHASES_CHOICE_DIALOG_H_
