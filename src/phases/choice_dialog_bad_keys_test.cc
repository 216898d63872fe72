// The choice dialog under keys a person would not normally type: long
// pastes, every extended key, and the control keys that end other programs.
// None of them ends the dialog early or leaves more on the screen than the
// answer's limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_support.h"

namespace zobira {
namespace {

// `text` repeated to `size` characters.
std::string repeated(const std::string& text, size_t size) {
  std::string out;
  while (out.size() < size) out += text;
  out.resize(size);
  return out;
}

TEST(BadKeysTest, APasteOf10000CharactersKeepsOnlyWhatEachAnswerHolds) {
  const size_t kPaste = 10000;
  DialogWorld dialog;
  const choice got =
      dialog.answer({repeated("j", kPaste), repeated(" k", kPaste), repeated("smith", kPaste),
                     repeated("m", kPaste), repeated("y", kPaste), repeated("s", kPaste)});
  expect_choice({'J', dash, "SMITHSMITHSMITHSMITHSMIT", 'M', 'S'}, got);
  EXPECT_EQ(kFirstPrompt + "jjj", dialog.row(15));
  EXPECT_EQ(kLastPrompt + "smithsmithsmithsmithsmit", dialog.row(18));
  EXPECT_EQ(kDestPrompt + "sss", dialog.row(24));
  EXPECT_EQ(60, dialog.console().wherex());
  EXPECT_EQ(0, dialog.terminal().bells());
  EXPECT_EQ(0u, dialog.terminal().keys_left());
}

// Every byte a key can give but Backspace and Enter, pasted as a last name:
// the first 24, control codes all, are kept as typed, the rest dropped
// unseen. They show as their glyphs in the answer and in the summary, and
// none acts: no bell, no line feed, nothing moved.
TEST(BadKeysTest, APasteOfEveryCharacterCodeIsALastNameAsTyped) {
  std::string codes;
  for (int code = 1; code <= 255; ++code) {
    if (code != 8 && code != 13) codes += static_cast<char>(code);
  }
  DialogWorld dialog;
  const choice got = dialog.answer({"j", " ", repeated(codes, 10000), "m", "y", "s"});
  EXPECT_EQ('M', got.sex) << "the dialog went on after the last name";
  EXPECT_EQ('S', got.dest);
  EXPECT_EQ(codes.substr(0, 24), std::string(got.lastname));
  EXPECT_EQ(kLastPrompt + codes.substr(0, 24), dialog.row(18));
  EXPECT_EQ("You have chosen J " + codes.substr(0, 24) + " for your boy's name.", dialog.row(20));
  EXPECT_EQ(kConfirmPrompt + "y", dialog.row(21));
  EXPECT_TRUE(dialog.intro_unchanged());
  EXPECT_EQ(0, dialog.terminal().bells());
  EXPECT_EQ(0u, dialog.terminal().keys_left());
}

// Each answer with every extended key but Left arrow before and after its
// text leaves the same choice and the same screen as the answer alone.
TEST(BadKeysTest, EveryExtendedKeyAtEveryQuestionChangesNothing) {
  const std::vector<std::string> kAnswers = {"j", "k", "smith", "f", "y", "p"};
  DialogWorld plain;
  const choice want = plain.answer(kAnswers);

  DialogWorld dialog;
  const auto press_every_extended_key = [&] {
    for (int scan_code = 0; scan_code <= 255; ++scan_code) {
      if (scan_code != scan::kLeft)
        dialog.terminal().press(Key{0, static_cast<uint8_t>(scan_code)});
    }
  };
  for (const std::string& answer : kAnswers) {
    press_every_extended_key();
    dialog.terminal().type(answer);
    press_every_extended_key();
    dialog.terminal().press("Enter");
  }
  expect_choice(want, dialog.answer(std::string()));
  EXPECT_EQ(plain.console().screen(), dialog.console().screen());
  EXPECT_EQ(0u, dialog.terminal().keys_left());
}

// Ctrl-C, Ctrl-Z, Ctrl-\ and ESC are characters: refused where a letter is
// asked for, kept in a last name, and never an end to the dialog.
TEST(BadKeysTest, ControlKeysAreOrdinaryCharacters) {
  const std::string kControls = "\x03\x1a\x1c\x1b";
  std::string refused;  // each control key alone, as a refused answer
  for (char c : kControls) refused += std::string(1, c) + "\r";
  DialogWorld dialog;
  const choice got = dialog.answer(
      {refused + "j", refused + " ", kControls, refused + "m", refused + "y", refused + "s"});
  expect_choice({'J', dash, "\x03\x1a\x1c\x1b", 'M', 'S'}, got);
  EXPECT_EQ(kFirstPrompt + "j", dialog.row(15));
  EXPECT_EQ(kLastPrompt + kControls, dialog.row(18));
  EXPECT_EQ("You have chosen J " + kControls + " for your boy's name.", dialog.row(20));
  EXPECT_EQ(0u, dialog.terminal().keys_left());
}

}  // namespace
}  // namespace zobira
