// Test support: the shape of the listing's printer stream. It is a run of
// 39-byte columns, at most two between line ends ("\n\r", or "\f\n" at a
// page end). A column never begins with a line end: it begins with a first
// name, which holds no LF, or with a space.
#ifndef ZOBIRA_LISTING_PRINTED_LINES_H_
#define ZOBIRA_LISTING_PRINTED_LINES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace zobira {

// Empty when `bytes` has that shape; otherwise what is wrong, and where.
inline std::string printed_lines_fault(std::string_view bytes) {
  constexpr size_t kColumnWidth = 39;
  int columns = 0;
  for (size_t p = 0; p < bytes.size();) {
    const std::string_view rest = bytes.substr(p);
    if (rest.starts_with("\n\r") || rest.starts_with("\f\n")) {
      columns = 0;
      p += 2;
      continue;
    }
    if (rest.size() < kColumnWidth) return "a column shorter than 39 bytes at " + std::to_string(p);
    if (++columns > 2) return "more than 78 bytes of column text at " + std::to_string(p);
    p += kColumnWidth;
  }
  return "";
}

}  // namespace zobira

#endif  // ZOBIRA_LISTING_PRINTED_LINES_H_
