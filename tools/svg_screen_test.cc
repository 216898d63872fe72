#include "svg_screen.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "scripted_terminal.h"

namespace zobira {
namespace {

// One <text> element of a picture.
struct Text {
  std::string x, y, length, fill, content;
  bool operator==(const Text&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Text& t) {
  return out << "{" << t.x << ", " << t.y << ", " << t.length << ", " << t.fill << ", \""
             << t.content << "\"}";
}

std::vector<Text> texts_of(const std::string& svg) {
  static const std::regex kText(
      R"re(<text xml:space="preserve" x="([^"]*)" y="([^"]*)" textLength="([^"]*)" fill="([^"]*)">([^<]*)</text>)re");
  std::vector<Text> texts;
  for (std::sregex_iterator it(svg.begin(), svg.end(), kText), end; it != end; ++it) {
    texts.push_back({(*it)[1], (*it)[2], (*it)[3], (*it)[4], (*it)[5]});
  }
  return texts;
}

// The <rect> elements as "x y width height fill".
std::vector<std::string> rects_of(const std::string& svg) {
  static const std::regex kRect(
      R"re(<rect x="([^"]*)" y="([^"]*)" width="([^"]*)" height="([^"]*)" fill="([^"]*)"/>)re");
  std::vector<std::string> rects;
  for (std::sregex_iterator it(svg.begin(), svg.end(), kRect), end; it != end; ++it) {
    rects.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str() + " " +
                    (*it)[4].str() + " " + (*it)[5].str());
  }
  return rects;
}

class SvgScreenTest : public ::testing::Test {
 protected:
  SvgScreenTest() : console(terminal) {
    console.textattr(kNormalAttr);
    console.clrscr();
  }
  void write(int x, int y, int color, const char* text) {
    console.gotoxy(x, y);
    console.textcolor(color);
    console.cprintf("%s", text);
  }
  std::string svg() const { return svg_screen(console.screen(), "A <test> & more"); }

  ScriptedTerminal terminal;
  Console console;
};

TEST(SvgColorTest, SixteenColoursOfTheColourTextScreen) {
  const char* expected[16] = {"#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA",
                              "#AA5500", "#AAAAAA", "#555555", "#5555FF", "#55FF55", "#55FFFF",
                              "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
  for (int color = 0; color < 16; ++color) EXPECT_EQ(expected[color], svg_color(color)) << color;
}

TEST_F(SvgScreenTest, RowIsOneTextPerColourAndKeepsTheBlanksBetween) {
  write(1, 20, 7, "You have chosen ");
  write(17, 20, 14, "J SMITH ");
  write(25, 20, 7, "for your boy's name.");
  const std::vector<Text> expected = {
      {"0", "376", "153.6", "#AAAAAA", "You have chosen "},
      {"153.6", "376", "76.8", "#FFFF55", "J SMITH "},
      {"230.4", "376", "192", "#AAAAAA", "for your boy's name."},
  };
  EXPECT_EQ(expected, texts_of(svg()));
}

TEST_F(SvgScreenTest, BlanksAtEitherEndOfARowAreLeftOut) {
  write(5, 1, 10, "Mazel-Tov!");
  write(39, 1, 10, "\xDA\xDB  \xDB\xD9");  // same colour: one run, inner blanks kept
  const std::vector<Text> expected = {
      {"38.4", "15", "384", "#55FF55", "Mazel-Tov!" + std::string(24, ' ') + "┌█  █┘"},
  };
  EXPECT_EQ(expected, texts_of(svg()));
}

TEST_F(SvgScreenTest, MarkupCharactersAreEscaped) {
  write(1, 2, 7, "Tom & <Jerry>");
  const std::string picture = svg();
  ASSERT_EQ(1u, texts_of(picture).size());
  EXPECT_EQ("Tom &amp; &lt;Jerry&gt;", texts_of(picture)[0].content);
  EXPECT_NE(std::string::npos, picture.find("<title>A &lt;test&gt; &amp; more</title>"));
}

TEST_F(SvgScreenTest, BackgroundsBlocksAndCursorAreRectangles) {
  write(2, 5, 12, "\xDA\xDB\xDB\xDB");  // full blocks are painted in their text colour
  console.textattr(0x4F);               // white on red
  console.gotoxy(11, 3);
  console.cprintf("%s", "  ");
  console.textattr(0x9E);  // yellow on blue, blinking: a picture shows it steady
  console.cprintf("%s", "x");
  const std::vector<std::string> expected = {
      "-8 -8 784 491 #000000",    // the frame
      "0 0 768 475 #0000AA",      // the blue that most cells have
      "96 38 19.2 19 #AA0000",    // the red run on row 3, columns 11 and 12
      "19.2 76 28.8 19 #FF5555",  // the three blocks on row 5, columns 3 to 5
      "124.8 54 9.6 2 #AAAAAA",   // the cursor after the x, in that cell's light grey
  };
  EXPECT_EQ(expected, rects_of(svg()));
  EXPECT_EQ("#FFFF55", texts_of(svg()).at(0).fill);
  EXPECT_EQ("┌███", texts_of(svg()).at(1).content);  // the blocks stay text as well
}

}  // namespace
}  // namespace zobira
