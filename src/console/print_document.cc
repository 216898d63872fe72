#include "console/print_document.h"

#include <array>
#include <cstdint>

#include "console/cp437.h"

namespace zobira {
namespace {

constexpr char kFormFeed = '\f';

// One glyph as UTF-8: up to three bytes for code page 437.
struct Utf8Glyph {
  char bytes[3];
  uint8_t size;
};

Utf8Glyph encode(char32_t ch) {
  if (ch < 0x80) return {{static_cast<char>(ch)}, 1};
  if (ch < 0x800) {
    return {{static_cast<char>(0xC0 | (ch >> 6)), static_cast<char>(0x80 | (ch & 0x3F))}, 2};
  }
  return {{static_cast<char>(0xE0 | (ch >> 12)), static_cast<char>(0x80 | ((ch >> 6) & 0x3F)),
           static_cast<char>(0x80 | (ch & 0x3F))},
          3};
}

const std::array<Utf8Glyph, 256>& glyph_table() {
  static const std::array<Utf8Glyph, 256> table = [] {
    std::array<Utf8Glyph, 256> glyphs{};
    for (int byte = 0; byte < 256; ++byte) {
      glyphs[byte] = encode(cp437_to_unicode(static_cast<uint8_t>(byte)));
    }
    return glyphs;
  }();
  return table;
}

void append_glyphs(std::string& out, std::string_view bytes) {
  const std::array<Utf8Glyph, 256>& glyphs = glyph_table();
  for (const char byte : bytes) {
    const Utf8Glyph& glyph = glyphs[static_cast<uint8_t>(byte)];
    out.append(glyph.bytes, glyph.size);
  }
}

}  // namespace

std::string utf8_glyphs(std::string_view bytes) {
  std::string out;
  append_glyphs(out, bytes);
  return out;
}

void PrintDocument::text(std::string_view bytes) {
  if (ended_ || bytes.empty()) return;
  release_held();
  append_glyphs(ready_, bytes);
  text_since_page_end_ = true;
  has_text_ = true;
}

void PrintDocument::layout(std::string_view bytes) {
  if (!ended_) held_.append(bytes);
}

void PrintDocument::end() {
  if (ended_) return;
  ended_ = true;
  if (!has_text_) {
    held_.clear();
    return;
  }
  // Up to the first form feed, which ends the last sheet; what follows it
  // is blank paper.
  const size_t page_end = held_.find(kFormFeed);
  if (page_end != std::string::npos) held_.resize(page_end + 1);
  release_held();
}

// The layout held back goes out, but a form feed only when text has gone
// out since the last one.
void PrintDocument::release_held() {
  for (const char byte : held_) {
    if (byte == kFormFeed) {
      if (!text_since_page_end_) continue;
      text_since_page_end_ = false;
    }
    ready_ += byte;
  }
  held_.clear();
}

}  // namespace zobira
