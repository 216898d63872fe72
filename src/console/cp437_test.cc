/*
 * Checks the code page 437 conversions, partly with chosen examples and partly by sweeping the
 * byte range for properties that have to hold throughout: glyphs that are distinct and printable,
 * high bytes that survive the trip to Unicode and back, and look-alikes that stay within printable
 * ASCII. The sweeps count in an `int`, since a `uint8_t` could never reach the limit of 256.
 */
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zobira {
namespace {

TEST(Cp437Test, BytesShowTheirPcGlyphs) {
  struct Case {
    uint8_t byte;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x07, U'•'}, {0x08, U'◘'}, {0x0A, U'◙'}, {0x0D, U'♪'},
      {0x1B, U'←'}, {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'},
      {0x80, U'Ç'}, {0x82, U'é'}, {0xA2, U'ó'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xC4, U'─'},
      {0xC9, U'╔'}, {0xDB, U'█'}, {0xE1, U'ß'}, {0xE6, U'µ'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(c.glyph), static_cast<uint32_t>(cp437_to_unicode(c.byte)))
        << "byte " << int{c.byte};
  }
}

// Upper-casing takes every small letter to its capital where code page 437
// has both, and leaves every other byte, a small letter without a capital
// there included.
TEST(Cp437Test, UpcaseGivesTheCapitalsCodePage437Has) {
  // Gathers each byte that changes as its small letter, capital and a space, in byte order.
  // Comparing the whole string at the end catches a letter wrongly changed as well as one missed.
  std::string changed;
  for (int byte = 1; byte < 256; ++byte) {
    const uint8_t upper = cp437_upcase(static_cast<uint8_t>(byte));
    if (upper == byte) continue;
    append_utf8(changed, cp437_to_unicode(static_cast<uint8_t>(byte)));
    append_utf8(changed, cp437_to_unicode(upper));
    changed += ' ';
  }
  std::string letters;
  // In ASCII a capital is 32 below its small letter, so this builds "aA bB" and so on, the form
  // `changed` has.
  for (char c = 'a'; c <= 'z'; ++c) letters += std::string{c, static_cast<char>(c - 32), ' '};
  EXPECT_EQ(letters + "üÜ éÉ äÄ åÅ çÇ æÆ öÖ ñÑ σΣ φΦ ", changed);
  EXPECT_EQ(0xA1, cp437_upcase(0xA1));  // í: code page 437 has no Í
  EXPECT_EQ(U'í', small_letter(U'Í'));
  // Ł is in no pair of the table, so it comes back as it went in.
  EXPECT_EQ(U'Ł', small_letter(U'Ł'));
}

TEST(Cp437Test, EveryGlyphIsPrintableAndItsOwn) {
  std::set<char32_t> seen;
  // Starts at 1 because byte 0 shows a blank, the same glyph as 0x20, and would count as a repeat.
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t glyph = cp437_to_unicode(static_cast<uint8_t>(byte));
    // Besides the ASCII controls and 0x7F this rules out U+0080 to U+009F, the second block of
    // control characters. U+00A0, the glyph of 0xFF, is just outside it.
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "byte " << byte;
    EXPECT_TRUE(seen.insert(glyph).second) << "byte " << byte << " repeats a glyph";
  }
}

TEST(Cp437Test, GlyphsAreWrittenInUtf8) {
  const struct {
    uint8_t byte;
    const char* utf8;
  } cases[] = {
      {0x00, " "},
      {'A', "A"},
      {0x82, "\xC3\xA9"},
      {0xFF, "\xC2\xA0"},
      {0x01, "\xE2\x98\xBA"},
      {0xDB, "\xE2\x96\x88"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.utf8, cp437_glyph_utf8(c.byte)) << int{c.byte};
  std::string beyond;
  // The tables hold no character beyond U+FFFF, so the four-byte form is reached only by calling
  // `append_utf8` directly.
  append_utf8(beyond, U'\U0001F476');
  EXPECT_EQ("\xF0\x9F\x91\xB6", beyond);
}

TEST(Cp437Test, TypedCharactersFindTheirByte) {
  for (int byte = 0x80; byte < 256; ++byte) {
    EXPECT_EQ(byte, cp437_from_unicode(cp437_to_unicode(static_cast<uint8_t>(byte))));
  }
  // ☺ and ⌂ are glyphs of 0x01 and 0x7F and A is ASCII, so all three have a byte, yet none in the
  // half that is searched.
  for (const char32_t ch : {U'€', U'☺', U'⌂', U'A', U'\u0100'}) {
    EXPECT_EQ(std::nullopt, cp437_from_unicode(ch)) << static_cast<uint32_t>(ch);
  }
}

TEST(Cp437Test, AsciiLookAlikesArePrintable) {
  for (int byte = 0; byte < 256; ++byte) {
    const char ascii = cp437_to_ascii(static_cast<uint8_t>(byte));
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << "byte " << byte;
    if (byte >= 0x20 && byte < 0x7F) {
      EXPECT_EQ(byte, ascii);
    }
  }
  EXPECT_EQ('e', cp437_to_ascii(0x82));
  EXPECT_EQ('#', cp437_to_ascii(0xDB));
}

TEST(Cp437Test, BoxDrawingTakesTheLineOfItsShape) {
  // Double and mixed lines are expected to match the single shape: 0xC9 and 0xD6 both give the
  // corner that 0xDA does. 0xDC, a half block, has no counterpart even though the full block 0xDB
  // has.
  struct Case {
    uint8_t byte;
    LineGlyph glyph;
  } cases[] = {
      {0xC4, LineGlyph::kHorizontal}, {0xCD, LineGlyph::kHorizontal}, {0xB3, LineGlyph::kVertical},
      {0xBA, LineGlyph::kVertical},   {0xDA, LineGlyph::kUpperLeft},  {0xC9, LineGlyph::kUpperLeft},
      {0xD6, LineGlyph::kUpperLeft},  {0xBC, LineGlyph::kLowerRight}, {0xC3, LineGlyph::kTeeLeft},
      {0xB9, LineGlyph::kTeeRight},   {0xCB, LineGlyph::kTeeTop},     {0xCF, LineGlyph::kTeeBottom},
      {0xCE, LineGlyph::kCross},      {0xDB, LineGlyph::kBlock},      {0xB1, LineGlyph::kShade},
      {0xF8, LineGlyph::kDegree},     {0x41, LineGlyph::kNone},       {0xDC, LineGlyph::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.glyph, cp437_line_glyph(c.byte)) << "byte " << int{c.byte};
  }
}

}  // namespace
}  // namespace zobira
