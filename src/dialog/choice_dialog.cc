/*
 * Returns at once, asking nothing and leaving the choice record untouched.
 */
#include "dialog/choice_dialog.h"

namespace zobira {

void choice_dialog(Console&, choice&) {}

}  // namespace zobira
