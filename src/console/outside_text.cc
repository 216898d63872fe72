#include "console/outside_text.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <iterator>

namespace zobira {
namespace {

constexpr char kReplacement = '?';

bool continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 character at the start of `text`, and the
// character itself; 0 when the first byte starts none.
size_t utf8_character(std::string_view text, char32_t& ch) {
  const auto byte = [&text](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(0);
  size_t length = 0;
  char32_t least = 0;  // the smallest character of this length: less is overlong
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, ch = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, ch = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, ch = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if (!continuation(byte(i))) return 0;
    ch = (ch << 6) | (byte(i) & 0x3F);
  }
  if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
  return length;
}

bool control(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F); }

// The characters that change how the text around them reads: Unicode's
// format characters (the bidirectional controls that turn a line round,
// zero-width spaces and joiners, tags, the marks that take in the digits
// after them) and the line and paragraph separators. Sorted, the first and
// last of each range.
constexpr struct {
  char32_t first, last;
} kInvisible[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool invisible(char32_t ch) {
  const auto* range = std::lower_bound(std::begin(kInvisible), std::end(kInvisible), ch,
                                       [](const auto& r, char32_t c) { return r.last < c; });
  return range != std::end(kInvisible) && range->first <= ch;
}

}  // namespace

std::string printable(std::string_view text, TextEncoding encoding) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<uint8_t>(text.front());
    size_t length = 1;
    char32_t ch = byte;
    if (byte >= 0x80 && encoding == TextEncoding::kUtf8) {
      length = utf8_character(text, ch);
      if (length == 0) length = 1, ch = byte;  // a stray byte, replaced
    }
    const bool keep = !control(ch) && (ch < 0x80 || length > 1) && !invisible(ch);
    if (keep) {
      out.append(text.substr(0, length));
    } else {
      out.push_back(kReplacement);
    }
    text.remove_prefix(length);
  }
  return out;
}

// A locale reads UTF-8 when it takes "é" and "€" as UTF-8 writes them, as
// nothing else does.
bool locale_is_utf8() {
  const auto decodes = [](const char* bytes, size_t length, wchar_t character) {
    std::mbstate_t state{};
    wchar_t decoded = 0;
    return std::mbrtowc(&decoded, bytes, length, &state) == length && decoded == character;
  };
  return decodes("\xC3\xA9", 2, 0xE9) && decodes("\xE2\x82\xAC", 3, 0x20AC);
}

std::string printable(std::string_view text) {
  return printable(text, locale_is_utf8() ? TextEncoding::kUtf8 : TextEncoding::kSingleByte);
}

}  // namespace zobira
