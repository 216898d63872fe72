#include "phases/choice_dialog.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "console/ascii.h"
#include "console/cp437.h"

namespace zobira {
namespace {

// One question as it stands on the screen. Its prompt is a run of pieces:
// the even ones are plain text, the odd ones the letters offered to type.
struct Question {
  const char* field;  // what it asks for, as the choice record names it
  int row;            // where the cursor goes before the prompt
  const char* pieces[5];
  bool clear_in_grey;  // clear to end of row before turning yellow
  int limit;           // line editor size: at most limit - 1 characters
};

constexpr Question kFirstInitial = {
    "firstinitial", 15, {"Enter an initial for your child's first name: "}, false, 4};
constexpr Question kMiddleInitial = {
    "middleinitial",
    16,
    {"Enter an initial for your child's middle name (or space for none): "},
    false,
    4};
constexpr Question kLastName = {"lastname", 18, {"Enter your family's last name: "}, false, 25};
constexpr Question kSex = {
    "sex",
    19,
    {"Do you want to look for Male or Female names (", "M", "ale/", "F", "emale)? "},
    false,
    4};
constexpr Question kConfirmation = {
    "thats_it", 21, {"Is this what you had in mind (", "Y", "es/", "N", "o)? "}, true, 4};
// Asked from the row above: the prompt's leading "\n\r" puts it on row 24.
constexpr Question kDestination = {
    "dest",
    23,
    {"\n\rWhere do you want to send your output (", "S", "creen/", "P", "rinter)? "},
    true,
    4};

static_assert(kLastName.limit <= static_cast<int>(sizeof(choice::lastname)),
              "a last name as typed must fit in the choice record with its zero byte");

// The answers a prompt offers, as it words them: each offered letter with
// the text after it up to the "/" or ")" that ends its word, "/" between
// them ("Male/Female"); "" for a prompt that offers none.
std::string offered_answers(const Question& question) {
  std::string words;
  for (int i = 1; i + 1 < 5 && question.pieces[i] != nullptr; i += 2) {
    if (!words.empty()) words += '/';
    const char* rest = question.pieces[i + 1];
    words += question.pieces[i];
    words.append(rest, std::strcspn(rest, "/)"));
  }
  return words;
}

// The dialog's console, and whom it tells of each question.
struct Asking {
  Console& console;
  DialogObserver* observer;
};

// Prints the prompt from column 1 of the question's row in the attribute in
// force, reads one answer into `inbuf` (at least 130 bytes) and returns it,
// the attribute set back to light grey on blue.
const char* ask(Asking asking, const Question& question, char* inbuf) {
  Console& console = asking.console;
  console.gotoxy(1, question.row);
  for (int i = 0; i < 5 && question.pieces[i] != nullptr; ++i) {
    const bool offered = i % 2 == 1;
    if (offered) console.textcolor(kLightGreen);
    console.cprintf("%s", question.pieces[i]);
    if (offered) console.textattr(kNormalAttr);
  }
  if (question.clear_in_grey) {
    console.clreol();
    console.textcolor(kYellow);
  } else {
    console.textcolor(kYellow);
    console.clreol();
  }
  if (asking.observer) asking.observer->question_asked(question.field, offered_answers(question));
  inbuf[0] = static_cast<char>(question.limit);
  const char* buffin = console.cgets(inbuf);
  console.textcolor(kLightGrey);
  return buffin;
}

// Asks until the first character of the answer, upper-cased, is `a` or `b`,
// and returns it.
char ask_either(Asking asking, const Question& question, char* inbuf, char a, char b) {
  for (;;) {
    const char answer = upcase(ask(asking, question, inbuf)[0]);
    if (answer == a || answer == b) return answer;
  }
}

void ask_first_initial(Asking asking, char* inbuf, choice& answers) {
  do {
    answers.firstinitial = upcase(ask(asking, kFirstInitial, inbuf)[0]);
  } while (!is_letter(answers.firstinitial));
}

// White space as the first character, whatever follows, means no middle
// initial; an empty answer does not.
void ask_middle_initial(Asking asking, char* inbuf, choice& answers) {
  for (;;) {
    answers.middleinitial = ask(asking, kMiddleInitial, inbuf)[0];
    if (is_white_space(answers.middleinitial)) {
      answers.middleinitial = dash;
      return;
    }
    answers.middleinitial = upcase(answers.middleinitial);
    if (is_letter(answers.middleinitial)) return;
  }
}

// Takes the whole answer, two characters at least, upper-cased: a to z,
// and the letters beyond ASCII whose capital code page 437 has.
void ask_last_name(Asking asking, char* inbuf, choice& answers) {
  int16_t length;
  do {
    std::memset(answers.lastname, 0, sizeof answers.lastname);
    std::strcpy(answers.lastname, ask(asking, kLastName, inbuf));
    length = static_cast<int16_t>(std::strlen(answers.lastname));
  } while (length < 2);
  for (int16_t i = 0; i < length; ++i) {
    answers.lastname[i] =
        static_cast<char>(cp437_upcase(static_cast<uint8_t>(answers.lastname[i])));
  }
}

// Row 20; clearing to the end of the row removes what a longer summary left.
void show_summary(Console& console, const choice& answers) {
  console.gotoxy(1, 20);
  console.cprintf("You have chosen ");
  console.textcolor(kYellow);
  console.cprintf("%c ", answers.firstinitial);
  if (answers.middleinitial != dash) console.cprintf("%c ", answers.middleinitial);
  console.write_glyphs(answers.lastname);  // a control code in it shows and does not act
  console.cprintf(" ");
  console.textcolor(kLightGrey);
  console.cprintf("for your ");
  console.cprintf("%s", answers.sex == 'M' ? "boy's name." : "girl's name.");
  console.clreol();
  console.cprintf("\n\r");
}

}  // namespace

void choice_dialog(Console& console, choice& answers, DialogObserver* observer) {
  const Asking asking{console, observer};
  char inbuf[130];
  char thats_it;
  do {
    ask_first_initial(asking, inbuf, answers);
    ask_middle_initial(asking, inbuf, answers);
    ask_last_name(asking, inbuf, answers);
    answers.sex = ask_either(asking, kSex, inbuf, 'M', 'F');
    show_summary(console, answers);
    thats_it = ask_either(asking, kConfirmation, inbuf, 'Y', 'N');
  } while (thats_it == 'N');
  answers.dest = ask_either(asking, kDestination, inbuf, 'S', 'P');
}

}  // namespace zobira
