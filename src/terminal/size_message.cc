/*
 * Wraps two sentences one after the other, so that the present size begins a row of its own, and
 * then cuts the rows to the terminal's height.
 */
#include "terminal/size_message.h"

#include <sstream>

#include "console/screen.h"

namespace zobira {
namespace {

// `text` in rows of at most `width`, broken between words; a word longer
// than a row is cut.
void wrap(const std::string& text, size_t width, std::vector<std::string>& rows) {
  std::istringstream words(text);
  std::string word;
  std::string row;
  while (words >> word) {
    // The 1 is the space between: at width 20 "terminal at least" is 17 long and still takes "
    // 80".
    if (!row.empty() && row.size() + 1 + word.size() > width) {
      rows.push_back(row);
      row.clear();
    }
    if (!row.empty()) row += ' ';
    // A word longer than `width` finds the row empty here, so the cut keeps the row within the
    // width.
    row.append(word, 0, width);
  }
  if (!row.empty()) rows.push_back(row);
}

}  // namespace

std::vector<std::string> size_message(int width, int height) {
  // A negative size would turn into a huge size_t below.
  if (width <= 0 || height <= 0) return {};
  std::vector<std::string> rows;
  const auto columns = static_cast<size_t>(width);
  wrap("Please make the terminal at least " + std::to_string(kColumns) + " columns by " +
           std::to_string(kRows) + " rows",
       columns, rows);
  wrap("(it is " + std::to_string(width) + " by " + std::to_string(height) + " now)", columns,
       rows);
  if (rows.size() > static_cast<size_t>(height)) rows.resize(static_cast<size_t>(height));
  return rows;
}

}  // namespace zobira
