// Code page 437, the PC's character set: every byte's glyph as a Unicode
// character, the byte a typed Unicode character stands for, and what to show
// on a terminal that has no Unicode (its line-drawing set, or plain ASCII).
#ifndef ZOBIRA_CONSOLE_CP437_H_
#define ZOBIRA_CONSOLE_CP437_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zobira {

// The glyph the PC shows for `byte`, control codes included (0x01 is U+263A,
// 0x7F U+2302); 0x00 shows as a blank. Never a control character.
char32_t cp437_to_unicode(uint8_t byte);

// The byte 0x80 to 0xFF whose glyph is `ch`, if there is one. The glyphs of
// the control codes are not looked up: typing them gives no control code.
std::optional<uint8_t> cp437_from_unicode(char32_t ch);

// The small letter of a capital that has one in code page 437 (í for Í,
// é for É); any other character as it is.
char32_t small_letter(char32_t capital);

// `byte` upper-cased: a to z, and the small letters beyond ASCII whose
// capital code page 437 has (é to É, ñ to Ñ); every other byte, í among
// them, as it is.
uint8_t cp437_upcase(uint8_t byte);

// Appends `ch` to `out` in UTF-8.
void append_utf8(std::string& out, char32_t ch);

// The glyph of `byte` in UTF-8.
std::string cp437_glyph_utf8(uint8_t byte);

// Appends the glyphs of every byte of `bytes`, control bytes included, to
// `out` in UTF-8: code page 437 text as a Unicode program reads it.
void append_cp437_utf8(std::string& out, std::string_view bytes);

// A printable ASCII character that looks most like the glyph of `byte`.
char cp437_to_ascii(uint8_t byte);

// The terminal line-drawing character nearest a glyph; double lines take the
// single line of the same shape.
enum class LineGlyph : uint8_t {
  kNone,
  kHorizontal,
  kVertical,
  kUpperLeft,
  kUpperRight,
  kLowerLeft,
  kLowerRight,
  kTeeLeft,    // ├
  kTeeRight,   // ┤
  kTeeTop,     // ┬
  kTeeBottom,  // ┴
  kCross,
  kBlock,
  kShade,
  kDegree,
  kPlusMinus,
  kBullet,
  kArrowLeft,
  kArrowRight,
  kArrowUp,
  kArrowDown,
  kLessEqual,
  kGreaterEqual,
  kPi,
  kSterling,
  kDiamond,
};
LineGlyph cp437_line_glyph(uint8_t byte);

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_CP437_H_
