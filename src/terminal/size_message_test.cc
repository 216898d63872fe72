#include "terminal/size_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zobira {
namespace {

TEST(SizeMessageTest, SaysTheSizeNeededAndTheSizeNow) {
  EXPECT_EQ((std::vector<std::string>{"Please make the terminal at least 80 columns by 25 rows",
                                      "(it is 60 by 20 now)"}),
            size_message(60, 20));
  EXPECT_EQ((std::vector<std::string>{"Please make the", "terminal at least 80",
                                      "columns by 25 rows", "(it is 20 by 5 now)"}),
            size_message(20, 5));
}

// On every terminal too small for the screen the message fits: whole from
// 20 by 5 up, cut to the rows and columns there are below that.
TEST(SizeMessageTest, FitsEveryTerminalTooSmallForTheScreen) {
  for (int width = 1; width < 80; ++width) {
    for (int height = 1; height < 25; ++height) {
      const std::vector<std::string> rows = size_message(width, height);
      EXPECT_LE(rows.size(), static_cast<size_t>(height)) << width << "x" << height;
      std::string words;
      for (const std::string& row : rows) {
        EXPECT_LE(row.size(), static_cast<size_t>(width)) << width << "x" << height;
        words += (words.empty() ? "" : " ") + row;
      }
      if (width >= 20 && height >= 5) {
        EXPECT_EQ("Please make the terminal at least 80 columns by 25 rows (it is " +
                      std::to_string(width) + " by " + std::to_string(height) + " now)",
                  words);
      }
    }
  }
}

}  // namespace
}  // namespace zobira
