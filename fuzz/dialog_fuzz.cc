// Fuzz target: the line editor and the choice dialog, fed key sequences.
//
// Input: <N><X><Y><keys>. The line editor reads one answer with the size
// byte N into a buffer of exactly the size it asks for (N + 2 bytes, and 3
// at least), at column X % 80 + 1
// of row Y % 25 + 1; the keys left after its Enter answer the introduction's
// dialog. A zero byte and the byte after it are one extended key. When the
// keys run out the run stops there.
//
// Checked besides the sanitizers: the cursor stays on the 80x25 screen in
// every frame; the line editor keeps at most N - 1 characters and returns
// them zero-ended after the count; a dialog that ends leaves a complete and
// valid choice record.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "console/ascii.h"
#include "console/console.h"
#include "fuzz_support.h"
#include "phases/choice.h"
#include "phases/choice_dialog.h"
#include "phases/screens.h"

namespace zobira::fuzz {
namespace {

bool is_upper_letter(char c) { return is_letter(c) && upcase(c) == c; }

void check_line(const std::vector<char>& buffer, const char* text) {
  const int size = static_cast<uint8_t>(buffer[0]);
  const int count = static_cast<uint8_t>(buffer[1]);
  check(count <= (size > 0 ? size - 1 : 0), "the line editor kept more than its size allows");
  check(text == buffer.data() + 2, "the text does not follow the count");
  check(std::strlen(text) == static_cast<size_t>(count), "the count and the text differ");
}

void check_choice(const choice& answers) {
  check(is_upper_letter(answers.firstinitial), "first initial not an upper-case letter");
  check(is_upper_letter(answers.middleinitial) || answers.middleinitial == dash,
        "middle initial neither a letter nor dash");
  const size_t length = strnlen(answers.lastname, sizeof answers.lastname);
  check(length >= 2 && length <= 24, "last name not of 2 to 24 characters");
  for (size_t i = 0; i < length; ++i) {
    check(answers.lastname[i] < 'a' || answers.lastname[i] > 'z', "a lower-case letter kept");
  }
  check(answers.sex == 'M' || answers.sex == 'F', "sex not M or F");
  check(answers.dest == 'S' || answers.dest == 'P', "destination not S or P");
}

}  // namespace
}  // namespace zobira::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobira;
  using namespace zobira::fuzz;
  if (size < 3) return 0;
  ScriptedTerminal terminal;
  check_every_frame(terminal);
  terminal.press_bytes(std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3));
  Console console(terminal);
  console.textattr(0x1E);
  console.clrscr();
  console.gotoxy(data[1] % kColumns + 1, data[2] % kRows + 1);

  std::vector<char> buffer(std::max(data[0] + 2, 3));
  buffer[0] = static_cast<char>(data[0]);
  try {
    check_line(buffer, console.cgets(buffer.data()));
    intro_screen(console);
    choice answers;
    choice_dialog(console, answers);
    check_choice(answers);
  } catch (const ScriptExhausted&) {
  }
  console.present();
  return 0;
}
