/*
 * Translates code page 437 bytes through constant tables into Unicode, UTF-8, ASCII look-alikes
 * and line-drawing shapes, and finds the byte for a Unicode character. The glyph and look-alike
 * tables are indexed by the byte itself, so the order of their entries is their meaning. Bytes
 * fall into four ranges: control codes, printable ASCII, 0x7F alone, and 0x80 upwards.
 * Upper-casing goes from byte to glyph, to the capital's glyph, and back to a byte. Nothing here
 * changes after start-up, so the functions share no mutable state.
 */
#include "console/cp437.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zobira {
namespace {

// Glyphs of 0x00 to 0x1F, then of 0x80 to 0xFF; 0x20 to 0x7E are ASCII.
constexpr char32_t kControlGlyphs[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};
constexpr char32_t kDelGlyph = U'\u2302';
// clang-format off
constexpr char32_t kHighGlyphs[128] = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

// ASCII look-alikes of 0x00 to 0x1F and of 0x80 to 0xFF.
constexpr std::string_view kControlAscii = " oOv+%^*#o0mfdd*><|!PS_|^v><L-^v";
// Each piece covers sixteen bytes, in the same order as `kHighGlyphs`: 0x82 is the third character
// of the first piece, e for é.
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><||/~o..vn2# ";
// A character lost or added while editing would shift every look-alike after it, and a short
// string would be read past its end. This catches a wrong length, though not two entries swapped.
static_assert(kControlAscii.size() == 32 && kHighAscii.size() == 128);

// The small letters of code page 437 beyond ASCII and their capitals,
// whether code page 437 has the capital (É for é) or not (Í for í).
struct LetterCase {
  char32_t capital;
  char32_t small;
};
// Pairs whose capital has no byte are needed too: `small_letter` uses them directly, while
// `cp437_upcase` finds the pair, fails to find a byte for the capital and keeps the small letter.
constexpr LetterCase kLetterCases[] = {
    {U'Ç', U'ç'}, {U'Ü', U'ü'}, {U'É', U'é'}, {U'Â', U'â'}, {U'Ä', U'ä'}, {U'À', U'à'},
    {U'Å', U'å'}, {U'Ê', U'ê'}, {U'Ë', U'ë'}, {U'È', U'è'}, {U'Ï', U'ï'}, {U'Î', U'î'},
    {U'Ì', U'ì'}, {U'Æ', U'æ'}, {U'Ô', U'ô'}, {U'Ö', U'ö'}, {U'Ò', U'ò'}, {U'Û', U'û'},
    {U'Ù', U'ù'}, {U'Ÿ', U'ÿ'}, {U'Ƒ', U'ƒ'}, {U'Á', U'á'}, {U'Í', U'í'}, {U'Ó', U'ó'},
    {U'Ú', U'ú'}, {U'Ñ', U'ñ'}, {U'Α', U'α'}, {U'ẞ', U'ß'}, {U'Π', U'π'}, {U'Σ', U'σ'},
    {U'Τ', U'τ'}, {U'Φ', U'φ'}, {U'Δ', U'δ'}, {U'Ε', U'ε'},
};

struct LineEntry {
  uint8_t byte;
  LineGlyph glyph;
};

using enum LineGlyph;
// Searched by byte, so the order is free and a byte left out, such as 0xDC, gives `kNone`. Several
// bytes may share a shape: 0xB4, 0xB5, 0xB6 and 0xB9 are all `kTeeRight`.
constexpr LineEntry kLineGlyphs[] = {
    {0x04, kDiamond},    {0x07, kBullet},       {0x10, kArrowRight}, {0x11, kArrowLeft},
    {0x18, kArrowUp},    {0x19, kArrowDown},    {0x1A, kArrowRight}, {0x1B, kArrowLeft},
    {0x1E, kArrowUp},    {0x1F, kArrowDown},    {0x9C, kSterling},   {0xB0, kShade},
    {0xB1, kShade},      {0xB2, kShade},        {0xB3, kVertical},   {0xB4, kTeeRight},
    {0xB5, kTeeRight},   {0xB6, kTeeRight},     {0xB7, kUpperRight}, {0xB8, kUpperRight},
    {0xB9, kTeeRight},   {0xBA, kVertical},     {0xBB, kUpperRight}, {0xBC, kLowerRight},
    {0xBD, kLowerRight}, {0xBE, kLowerRight},   {0xBF, kUpperRight}, {0xC0, kLowerLeft},
    {0xC1, kTeeBottom},  {0xC2, kTeeTop},       {0xC3, kTeeLeft},    {0xC4, kHorizontal},
    {0xC5, kCross},      {0xC6, kTeeLeft},      {0xC7, kTeeLeft},    {0xC8, kLowerLeft},
    {0xC9, kUpperLeft},  {0xCA, kTeeBottom},    {0xCB, kTeeTop},     {0xCC, kTeeLeft},
    {0xCD, kHorizontal}, {0xCE, kCross},        {0xCF, kTeeBottom},  {0xD0, kTeeBottom},
    {0xD1, kTeeTop},     {0xD2, kTeeTop},       {0xD3, kLowerLeft},  {0xD4, kLowerLeft},
    {0xD5, kUpperLeft},  {0xD6, kUpperLeft},    {0xD7, kCross},      {0xD8, kCross},
    {0xD9, kLowerRight}, {0xDA, kUpperLeft},    {0xDB, kBlock},      {0xE3, kPi},
    {0xF1, kPlusMinus},  {0xF2, kGreaterEqual}, {0xF3, kLessEqual},  {0xF8, kDegree},
    {0xF9, kBullet},     {0xFA, kBullet},
};

}  // namespace

char32_t cp437_to_unicode(uint8_t byte) {
  if (byte < 0x20) return kControlGlyphs[byte];
  // Has to come before the ASCII test, which would otherwise return 0x7F itself, a control
  // character.
  if (byte == 0x7F) return kDelGlyph;
  if (byte < 0x80) return byte;
  return kHighGlyphs[byte - 0x80];
}

std::optional<uint8_t> cp437_from_unicode(char32_t ch) {
  // The position in the table is the byte less 0x80: é is at index 2, so it gives 0x82. Only the
  // high half is searched, so ASCII characters come back empty as well, and a caller has to deal
  // with those itself.
  const auto* found = std::find(std::begin(kHighGlyphs), std::end(kHighGlyphs), ch);
  if (found == std::end(kHighGlyphs)) return std::nullopt;
  return static_cast<uint8_t>(0x80 + (found - std::begin(kHighGlyphs)));
}

char32_t small_letter(char32_t capital) {
  for (const LetterCase& letter : kLetterCases) {
    if (letter.capital == capital) return letter.small;
  }
  return capital;
}

uint8_t cp437_upcase(uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<uint8_t>(byte - 'a' + 'A');
  if (byte < 0x80) return byte;
  // For 0x82 the glyph is é, its pair gives É, and É stands at index 16, so the result is 0x90.
  // For 0xA1 the capital Í has no byte, the loop runs out and 0xA1 is returned.
  const char32_t glyph = kHighGlyphs[byte - 0x80];
  for (const LetterCase& letter : kLetterCases) {
    if (letter.small != glyph) continue;
    if (const auto capital = cp437_from_unicode(letter.capital)) return *capital;
  }
  return byte;
}

char cp437_to_ascii(uint8_t byte) {
  if (byte < 0x20) return kControlAscii[byte];
  if (byte == 0x7F) return '^';
  if (byte < 0x80) return static_cast<char>(byte);
  return kHighAscii[byte - 0x80];
}

LineGlyph cp437_line_glyph(uint8_t byte) {
  for (const LineEntry& entry : kLineGlyphs) {
    if (entry.byte == byte) return entry.glyph;
  }
  return kNone;
}

// The first byte holds the length mark and the top bits, and each later byte holds 0x80 and six
// more bits. Shifts bind tighter than `&` and `|`, so `ch >> 6 & 0x3F` shifts first. U+00E9 takes
// two bytes: 0xC0 | 3 is 0xC3, and 0x80 | 0x29 is 0xA9.
void append_utf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | ch >> 6);
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | ch >> 12);
    out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | ch >> 18);
    out += static_cast<char>(0x80 | (ch >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::string cp437_glyph_utf8(uint8_t byte) {
  std::string out;
  append_utf8(out, cp437_to_unicode(byte));
  return out;
}

void append_cp437_utf8(std::string& out, std::string_view bytes) {
  // Printable ASCII is its own glyph; runs of it, most of any text, go
  // across in one piece.
  while (!bytes.empty()) {
    // The scan stops at bytes from 0x80 up whether `char` is signed or not: signed, they are
    // negative and fail the lower bound; unsigned, they fail the upper one.
    size_t run = 0;
    while (run < bytes.size() && bytes[run] >= 0x20 && bytes[run] < 0x7F) ++run;
    out.append(bytes.data(), run);
    // Without this return, text ending in plain ASCII would have the byte past its end read below.
    if (run == bytes.size()) return;
    append_utf8(out, cp437_to_unicode(static_cast<uint8_t>(bytes[run])));
    // Drops the run and the one byte just converted, so every pass consumes something even when
    // the run is empty, as between two adjacent box characters.
    bytes.remove_prefix(run + 1);
  }
}

}  // namespace zobira
