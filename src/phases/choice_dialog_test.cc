// The choice dialog driven by typed answers on the scripted terminal, below
// the introduction.
#include "phases/choice_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "dialog_support.h"

namespace zobira {
namespace {

constexpr uint8_t kGrey = 0x17;
constexpr uint8_t kGreen = 0x1A;
constexpr uint8_t kYellow = 0x1E;

// The rows the dialog asks on, in the order of its answers.
constexpr int kAnswerRows[] = {15, 16, 18, 19, 21, 24};

// A row as a person reads it: what `prompt` and `answer` leave, trailing
// blanks dropped.
std::string asked(const std::string& prompt, const std::string& answer = "") {
  std::string row = prompt + answer;
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// Row 20 for `answers`, in its short form when there is no middle initial.
std::string summary_of(const choice& answers) {
  std::string initials(1, answers.firstinitial);
  if (answers.middleinitial != dash) initials += std::string(" ") + answers.middleinitial;
  return "You have chosen " + initials + " " + answers.lastname + " for your " +
         (answers.sex == 'M' ? "boy's name." : "girl's name.");
}

// Every case types the usual answers but one, and checks the choice, the
// question's row, the summary and the rows the dialog must leave alone.
TEST(ChoiceDialogTest, AnswerScriptsGiveTheChoiceAndTheRows) {
  const std::vector<std::string> kUsual = {"j", " ", "smith", "m", "y", "s"};
  const std::string kPrompts[] = {kFirstPrompt, kMiddlePrompt,  kLastPrompt,
                                  kSexPrompt,   kConfirmPrompt, kDestPrompt};
  struct Case {
    int step;          // the answer, of kUsual, that the case types instead
    std::string keys;  // typed there; Enter ends it
    choice want;
    std::string shown;  // the answer left on the question's row
  } cases[] = {
      {0, "j", {'J', dash, "SMITH", 'M', 'S'}, "j"},
      {0, "jo", {'J', dash, "SMITH", 'M', 'S'}, "jo"},
      {0, "7\rj", {'J', dash, "SMITH", 'M', 'S'}, "j"},
      {0, " \rj", {'J', dash, "SMITH", 'M', 'S'}, "j"},
      {0, "\rj", {'J', dash, "SMITH", 'M', 'S'}, "j"},
      {0, "\x82\rj", {'J', dash, "SMITH", 'M', 'S'}, "j"},  // code page 437 e-acute
      {1, "\t", {'J', dash, "SMITH", 'M', 'S'}, "\t"},
      {1, " k", {'J', dash, "SMITH", 'M', 'S'}, " k"},
      {1, "\tk", {'J', dash, "SMITH", 'M', 'S'}, "\tk"},
      {1, "k", {'J', 'K', "SMITH", 'M', 'S'}, "k"},
      {1, "\rk", {'J', 'K', "SMITH", 'M', 'S'}, "k"},
      {2, "x\rli", {'J', dash, "LI", 'M', 'S'}, "li"},
      {2, "o'neil", {'J', dash, "O'NEIL", 'M', 'S'}, "o'neil"},
      {2, "van dyke", {'J', dash, "VAN DYKE", 'M', 'S'}, "van dyke"},
      {2, "m\x81ller", {'J', dash, "M\x9aLLER", 'M', 'S'}, "m\x81ller"},  // ü to Ü
      {2, "  ", {'J', dash, "  ", 'M', 'S'}, ""},
      {2,
       "abcdefghijklmnopqrstuvwxyz",
       {'J', dash, "ABCDEFGHIJKLMNOPQRSTUVWX", 'M', 'S'},
       "abcdefghijklmnopqrstuvwx"},
      {3, "Mal", {'J', dash, "SMITH", 'M', 'S'}, "Mal"},
      {3, "x\r\rf", {'J', dash, "SMITH", 'F', 'S'}, "f"},
      {4, "yes", {'J', dash, "SMITH", 'M', 'S'}, "yes"},
      {4, "x\r\ry", {'J', dash, "SMITH", 'M', 'S'}, "y"},
      {5, "Pri", {'J', dash, "SMITH", 'M', 'P'}, "Pri"},
      {5, "x\r\rs", {'J', dash, "SMITH", 'M', 'S'}, "s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("answer " + std::to_string(c.step + 1) + " typed as \"" + c.keys + "\"");
    std::vector<std::string> answers = kUsual;
    answers[c.step] = c.keys;
    DialogWorld dialog;
    expect_choice(c.want, dialog.answer(script(answers)));

    EXPECT_EQ(asked(kPrompts[c.step], c.shown), dialog.row(kAnswerRows[c.step]));
    EXPECT_EQ(summary_of(c.want), dialog.row(20));
    EXPECT_TRUE(dialog.intro_unchanged());
    for (int y : {12, 13, 14, 17, 22, 23, 25}) EXPECT_EQ("", dialog.row(y)) << "row " << y;
    EXPECT_EQ(0u, dialog.terminal().keys_left());
    EXPECT_EQ(0, dialog.terminal().bells());
  }
}

// After 'n' the questions are asked again over the old rows: each row keeps
// its earlier answer until the dialog reaches it again.
TEST(ChoiceDialogTest, NoAtTheConfirmationAsksEveryQuestionAgainOverTheOldRows) {
  const std::string first_pass = script({"jo", "k", "vanderbilt", "f", "n"});
  const std::string long_summary = "You have chosen J K VANDERBILT for your girl's name.";
  struct Stop {
    std::string keys;  // typed after the first pass
    int cursor_x, cursor_y;
    std::string rows[6];  // rows 15, 16, 18, 19, 20 and 21; row 24 stays blank
  } stops[] = {
      {"",
       47,
       15,
       {asked(kFirstPrompt), asked(kMiddlePrompt, "k"), asked(kLastPrompt, "vanderbilt"),
        asked(kSexPrompt, "f"), long_summary, asked(kConfirmPrompt, "n")}},
      {script({"m", " "}),
       32,
       18,
       {asked(kFirstPrompt, "m"), asked(kMiddlePrompt), asked(kLastPrompt), asked(kSexPrompt, "f"),
        long_summary, asked(kConfirmPrompt, "n")}},
      {script({"m", " ", "li", "m"}),
       40,
       21,
       {asked(kFirstPrompt, "m"), asked(kMiddlePrompt), asked(kLastPrompt, "li"),
        asked(kSexPrompt, "m"), "You have chosen M LI for your boy's name.",
        asked(kConfirmPrompt)}},
  };
  for (const Stop& stop : stops) {
    SCOPED_TRACE("waiting after \"" + stop.keys + "\"");
    DialogWorld dialog;
    dialog.answer_until_waiting(first_pass + stop.keys);
    const int kRows[] = {15, 16, 18, 19, 20, 21};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(stop.rows[i], dialog.row(kRows[i])) << "row " << kRows[i];
    EXPECT_EQ("", dialog.row(24));
    EXPECT_EQ(stop.cursor_x, dialog.console().wherex());
    EXPECT_EQ(stop.cursor_y, dialog.console().wherey());
    EXPECT_TRUE(dialog.intro_unchanged());
  }
}

TEST(ChoiceDialogTest, SecondPassAfterNoGivesItsOwnAnswers) {
  DialogWorld dialog;
  const choice got =
      dialog.answer(script({"jo", "k", "vanderbilt", "f", "n", "m", " ", "li", "m", "y", "p"}));
  expect_choice({'M', dash, "LI", 'M', 'P'}, got);
  EXPECT_EQ("You have chosen M LI for your boy's name.", dialog.row(20));
  EXPECT_EQ(asked(kConfirmPrompt, "y"), dialog.row(21));
  EXPECT_EQ(asked(kDestPrompt, "p"), dialog.row(24));
}

// One full pass, every cell of the screen: what is not listed is light grey
// on blue. The typed answers begin just after their prompts.
TEST(ChoiceDialogTest, ColoursCellByCellOnOneFullPass) {
  DialogWorld dialog;
  dialog.answer(script({"j", "k", "smith", "f", "y", "s"}));
  struct Span {
    int row, from, to;  // columns, inclusive
    uint8_t attr;
    const char* text;  // expected from column `from`, when not null
  } spans[] = {
      {15, 47, 80, kYellow, "j"},  // the answer and the blanks after it
      {16, 68, 80, kYellow, "k"},
      {18, 32, 80, kYellow, "smith"},
      {19, 47, 47, kGreen, "M"},
      {19, 52, 52, kGreen, "F"},
      {19, 61, 80, kYellow, "f"},
      {20, 17, 26, kYellow, "J K SMITH "},
      {20, 27, 47, kGrey, "for your girl's name."},
      {21, 31, 31, kGreen, "Y"},
      {21, 35, 35, kGreen, "N"},
      {21, 40, 40, kYellow, "y"},  // blanks after it stay light grey
      {24, 40, 40, kGreen, "S"},
      {24, 47, 47, kGreen, "P"},
      {24, 57, 57, kYellow, "s"},
  };
  Screen want_attrs;
  for (Cell& cell : want_attrs.cells) cell.attr = kGrey;
  for (const Span& span : spans) {
    for (int x = span.from; x <= span.to; ++x) want_attrs.at(x, span.row).attr = span.attr;
    if (span.text != nullptr) {
      const std::string text = span.text;
      EXPECT_EQ(text, dialog.screen().row_bytes(span.row).substr(span.from - 1, text.size()))
          << "row " << span.row << " column " << span.from;
    }
  }
  for (int y = 1; y <= kRows; ++y) {
    for (int x = 1; x <= kColumns; ++x) {
      EXPECT_EQ(want_attrs.at(x, y).attr, dialog.screen().at(x, y).attr)
          << "column " << x << " row " << y;
    }
  }
}

// Notes each question the dialog tells of, with where the cursor waits for
// its answer then: "sex Male/Female 61,19".
class NotingDialog : public DialogObserver {
 public:
  explicit NotingDialog(const Console& console) : console_(console) {}
  void question_asked(const char* field, std::string_view offered) override {
    notes.push_back(std::string(field) + " " + std::string(offered) + " " +
                    std::to_string(console_.wherex()) + "," + std::to_string(console_.wherey()));
  }
  std::vector<std::string> notes;

 private:
  const Console& console_;
};

// Every asking is told, a refused answer's again and each after a start-over,
// once its prompt stands where the answer will be typed.
TEST(ChoiceDialogTest, TellsItsObserverEachQuestionAsItIsAsked) {
  DialogWorld dialog;
  NotingDialog observer(dialog.console());
  dialog.answer(script({"1", "j", " ", "smith", "m", "n", "k", "b", "li", "x", "f", "y", "x", "p"}),
                &observer);
  const std::vector<std::string> want = {
      "firstinitial  47,15",       "firstinitial  47,15",      "middleinitial  68,16",
      "lastname  32,18",           "sex Male/Female 61,19",    "thats_it Yes/No 40,21",
      "firstinitial  47,15",       "middleinitial  68,16",     "lastname  32,18",
      "sex Male/Female 61,19",     "sex Male/Female 61,19",    "thats_it Yes/No 40,21",
      "dest Screen/Printer 57,24", "dest Screen/Printer 57,24"};
  EXPECT_EQ(want, observer.notes);
}

// The listing's first message starts where the dialog leaves the cursor.
TEST(ChoiceDialogTest, LeavesTheCursorJustAfterTheDestinationInLightGreyOnBlue) {
  DialogWorld dialog;
  dialog.answer(script({"j", " ", "smith", "m", "y", "x", "Pri"}));
  EXPECT_EQ(60, dialog.console().wherex());
  EXPECT_EQ(24, dialog.console().wherey());
  EXPECT_EQ(kGrey, dialog.console().attribute());
}

}  // namespace
}  // namespace zobira
