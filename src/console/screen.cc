/*
 * Reads a row of the screen back as a plain string, leaving out the attributes.
 */
#include "console/screen.h"

namespace zobira {

std::string Screen::row_bytes(int y) const {
  std::string row(kColumns, ' ');
  for (int x = 1; x <= kColumns; ++x) row[x - 1] = static_cast<char>(at(x, y).ch);
  return row;
}

std::string Screen::row_text(int y) const {
  std::string row = row_bytes(y);
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so everything is erased.
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

}  // namespace zobira
