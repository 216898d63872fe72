/*
 * Queues every key on the scripted terminal first, then runs the dialog to its end in the same
 * call. The console and its screen live as long as the DialogWorld, so a second answer() carries
 * on from what the first one drew.
 */
#include "dialog_support.h"

#include <gtest/gtest.h>

#include "phases/choice_dialog.h"
#include "phases/screens.h"

namespace zobira {

DialogWorld::DialogWorld() {
  intro_screen(console_);
  intro_ = console_.screen();
}

choice DialogWorld::answer(const std::string& keys, DialogObserver* observer) {
  terminal_.type(keys);
  choice answers;
  choice_dialog(console_, answers, observer);
  return answers;
}

choice DialogWorld::answer(const std::vector<std::string>& answers) {
  return answer(script(answers));
}

void DialogWorld::answer_until_waiting(const std::string& keys) {
  terminal_.type(keys);
  choice answers;
  // A dialog that ends without asking for more keys fails the test here.
  EXPECT_THROW(choice_dialog(console_, answers), ScriptExhausted);
}

bool DialogWorld::intro_unchanged() const {
  for (int y = 1; y <= 11; ++y) {
    if (screen().row_bytes(y) != intro_.row_bytes(y)) return false;
  }
  return true;
}

std::string script(const std::vector<std::string>& answers) {
  std::string keys;
  for (const std::string& answer : answers) keys += answer + "\r";
  return keys;
}

void expect_choice(const choice& want, const choice& got) {
  EXPECT_EQ(want.firstinitial, got.firstinitial);
  EXPECT_EQ(want.middleinitial, got.middleinitial);
  // The explicit length takes in the bytes after a terminating NUL too, so leftovers there count
  // as a difference.
  EXPECT_EQ(std::string(want.lastname, sizeof want.lastname),
            std::string(got.lastname, sizeof got.lastname));
  EXPECT_EQ(want.sex, got.sex);
  EXPECT_EQ(want.dest, got.dest);
}

}  // namespace zobira
