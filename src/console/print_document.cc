#include "console/print_document.h"

#include "console/cp437.h"

namespace zobira {
namespace {

constexpr char kFormFeed = '\f';

}  // namespace

std::string utf8_glyphs(std::string_view bytes) {
  std::string out;
  append_cp437_utf8(out, bytes);
  return out;
}

void PrintDocument::text(std::string_view bytes) {
  if (ended_ || bytes.empty()) return;
  release_held();
  append_cp437_utf8(ready_, bytes);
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
