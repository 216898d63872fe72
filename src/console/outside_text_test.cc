#include "console/outside_text.h"

#include <gtest/gtest.h>

#include <clocale>

namespace zobira {
namespace {

TEST(OutsideTextTest, ControlsAndStrayBytesAreReplaced) {
  using enum TextEncoding;
  const struct {
    std::string_view text;
    TextEncoding encoding;
    std::string_view shown;
  } cases[] = {
      {"no such printer 'x'", kUtf8, "no such printer 'x'"},
      {"", kUtf8, ""},
      {"\033]0;PWNED\007\033[?25l", kUtf8, "?]0;PWNED??[?25l"},
      {std::string_view("a\0b", 3), kUtf8, "a?b"},
      {"tab\there\r\nnext\x7f", kUtf8, "tab?here??next?"},
      {"Jos\xC3\xA9 \xE2\x96\x88 \xF0\x9F\x91\xB6", kUtf8,
       "Jos\xC3\xA9 \xE2\x96\x88 \xF0\x9F\x91\xB6"},
      {"\xC2\x9B"
       "31m",
       kUtf8, "?31m"},                      // C1 CSI written in UTF-8
      {"\xC2\x80x\xC2\x9F", kUtf8, "?x?"},  // both ends of C1
      {"\xC2\xA0", kUtf8, "\xC2\xA0"},      // the first printable beyond C1
      {"\x9B"
       "31m",
       kUtf8, "?31m"},                           // C1 CSI as a bare byte
      {"\xFF\xC3 \x80", kUtf8, "?? ?"},          // bytes that start nothing, a cut sequence
      {"\xC0\xAF\xE0\x80\xAF", kUtf8, "?????"},  // overlong forms
      {"\xED\xA0\x80", kUtf8, "???"},            // a surrogate
      {"\xF4\x90\x80\x80", kUtf8, "????"},       // beyond U+10FFFF
      {"\xE2\x96", kUtf8, "??"},                 // cut short at the end
      // Characters that would turn the line round or hide what stands in
      // it: U+202E, U+2066, U+061C, U+200B, U+200D, U+FEFF, U+2028, the tag
      // U+E0041; U+2027 and U+202F either side of a range stay.
      {"evil\xE2\x80\xAEtxt.exe", kUtf8, "evil?txt.exe"},
      {"\xE2\x81\xA6"
       "a\xD8\x9C\xE2\x80\x8B\xE2\x80\x8D\xEF\xBB\xBF",
       kUtf8, "?a????"},
      {"\xE2\x80\xA7\xE2\x80\xA8\xE2\x80\xAF \xF3\xA0\x81\x81", kUtf8,
       "\xE2\x80\xA7?\xE2\x80\xAF ?"},
      {"Jos\xE9 \x9B"
       "1m\xC3\xA9",
       kSingleByte, "Jos? ?1m??"},
      {"\033[2J plain", kSingleByte, "?[2J plain"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.shown, printable(c.text, c.encoding)) << "case " << &c - cases;
  }
}

TEST(OutsideTextTest, FollowsTheLocale) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(nullptr, std::setlocale(LC_CTYPE, "C"));
  EXPECT_EQ("?? ok", printable("\xC3\xA9 ok"));
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) {
    EXPECT_EQ("\xC3\xA9 ok", printable("\xC3\xA9 ok"));
  }
  std::setlocale(LC_CTYPE, before.c_str());
}

}  // namespace
}  // namespace zobira
