/*
 * Compares the report's text and its list of unknown names with exact expected values. Each test
 * starts with a table freshly read from the relative directory "data" and goes through
 * popularity_report, so nothing reaches standard output.
 */
#include "program/popularity_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "posix/posix_system.h"

namespace zobira {
namespace {

// The report on the shipped table; its charts worked out once from the
// database the table was drawn from.
class PopularityReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    PosixSystem system;
    table_ = read_popularity(system, "data", error);
    // A fatal failure here keeps the test body from running, so report() never dereferences an
    // empty table_.
    ASSERT_TRUE(table_) << error;
  }
  PopularityReport report(const std::vector<std::string>& names, bool utf8 = true) const {
    return popularity_report(*table_, names, utf8);
  }
  std::optional<PopularityTable> table_;
};

TEST_F(PopularityReportTest, RankBirthsAndADecadeChartForEachName) {
  // "trever" is found in lower case and shown as the entry spells it. Its chart opens with eight
  // blank decades after the separating space, so the peak at index 11 is 1880 + 110, the 1990s.
  const PopularityReport shown = report({"Joshua", "Emily", "Zzyzx", "trever"});
  EXPECT_EQ(
      "Joshua, boys: rank 57 in 2024, 5,244 births\n"
      "  1880s ▁▁▁▁▁▁▁▁▁▃█▇▅▃▂ 2020s, births a year by decade; most 39,653 in the 1980s\n"
      "Emily, girls: rank 25 in 2024, 5,955 births\n"
      "  1880s ▁▁▁▁▁▁▁▁▁▂▅██▄▃ 2020s, births a year by decade; most 23,726 in the 1990s\n"
      "Trever, boys: fewer than 5 births in 2024, no rank\n"
      "  1880s         ▁▃▄█▆▂▁ 2020s, births a year by decade; most 217 in the 1990s\n",
      shown.text);
  EXPECT_EQ(std::vector<std::string>{"Zzyzx"}, shown.unknown);
}

TEST_F(PopularityReportTest, AsciiChartsOutsideUtf8) {
  EXPECT_EQ(
      "Joshua, boys: rank 57 in 2024, 5,244 births\n"
      "  1880s .........-@#+-: 2020s, births a year by decade; most 39,653 in the 1980s\n",
      report({"JOSHUA"}, false).text);
}

TEST_F(PopularityReportTest, ANameOfBothListsHasALineForEach) {
  const std::string text = report({"Jordan"}).text;
  // Position 0 pins the boys' line first, as 'M' is looked up before 'F'.
  EXPECT_EQ(0u, text.find("Jordan, boys: rank ")) << text;
  EXPECT_NE(std::string::npos, text.find("\nJordan, girls: rank ")) << text;
  EXPECT_TRUE(report({"Jordan"}).unknown.empty());
}

}  // namespace
}  // namespace zobira
