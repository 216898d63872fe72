// The choice dialog on the scripted terminal, below the introduction, as the
// run sequence asks it: type answers, run the dialog, read its rows.
#ifndef ZOBIRA_TESTS_SUPPORT_DIALOG_SUPPORT_H_
#define ZOBIRA_TESTS_SUPPORT_DIALOG_SUPPORT_H_

#include <string>
#include <vector>

#include "console/console.h"
#include "phases/choice.h"
#include "phases/choice_dialog.h"
#include "scripted_terminal.h"

namespace zobira {

// The questions as they stand on the screen.
inline const std::string kFirstPrompt = "Enter an initial for your child's first name: ";
inline const std::string kMiddlePrompt =
    "Enter an initial for your child's middle name (or space for none): ";
inline const std::string kLastPrompt = "Enter your family's last name: ";
inline const std::string kSexPrompt =
    "Do you want to look for Male or Female names (Male/Female)? ";
inline const std::string kConfirmPrompt = "Is this what you had in mind (Yes/No)? ";
inline const std::string kDestPrompt = "Where do you want to send your output (Screen/Printer)? ";

class DialogWorld {
 public:
  // Draws the introduction, which the dialog follows.
  DialogWorld();

  // Types `keys` and runs the dialog to its end, telling `observer` (if
  // any) of its questions.
  choice answer(const std::string& keys, DialogObserver* observer = nullptr);
  // Types each of `answers` followed by Enter and runs the dialog to its end.
  choice answer(const std::vector<std::string>& answers);
  // Types `keys` and runs the dialog until it waits for a key the script does
  // not hold; the screen then shows what a person sees at that point.
  void answer_until_waiting(const std::string& keys);

  std::string row(int y) const { return console_.screen().row_text(y); }
  const Screen& screen() const { return console_.screen(); }
  const Console& console() const { return console_; }
  ScriptedTerminal& terminal() { return terminal_; }
  // Whether rows 1 to 11, the introduction, are as it left them.
  bool intro_unchanged() const;

 private:
  ScriptedTerminal terminal_;
  Console console_{terminal_};
  Screen intro_;
};

// Each answer followed by Enter.
std::string script(const std::vector<std::string>& answers);

// Expects `got` to hold exactly `want`: every field, all 25 bytes of the
// last name included.
void expect_choice(const choice& want, const choice& got);

}  // namespace zobira

#endif  // ZOBIRA_TESTS_SUPPORT_DIALOG_SUPPORT_H_
