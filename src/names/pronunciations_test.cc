/*
 * Tests the parsing and lookup of pronunciations on small texts, then the messages for a file that
 * is missing or damaged. Most texts are the magic line plus a few word lines, so line numbers in
 * the expected errors start at 2 for the first word.
 */
#include "names/pronunciations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_system.h"

namespace zobira {
namespace {

constexpr char kMagic[] = "ZOBIRA PRONUNCIATIONS 1\n";

TEST(PronunciationsTest, FindsAWordsSoundsWhateverItsLetterCase) {
  std::string error;
  const auto read = Pronunciations::parse(
      std::string(kMagic) + "emily EH1 M IH0 L IY0\no'neil OW0 N IY1 L\nsmith S M IH1 TH\n", error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(3u, read->size());
  ASSERT_NE(nullptr, read->find("EMILY"));
  EXPECT_EQ((std::vector<std::string>{"EH1", "M", "IH0", "L", "IY0"}), *read->find("EMILY"));
  ASSERT_NE(nullptr, read->find("O'Neil"));
  EXPECT_EQ(nullptr, read->find("Emil"));
  EXPECT_EQ(nullptr, read->find("Smiths"));
  EXPECT_EQ(nullptr, read->find(""));
  // The magic alone is a whole file that holds no words.
  EXPECT_TRUE(Pronunciations::parse(kMagic, error)) << "no words at all: " << error;
}

TEST(PronunciationsTest, RefusesDamagedFiles) {
  const struct {
    const char* what;
    std::string lines;
    const char* error;
  } cases[] = {
      {"a word without sounds", "smith\n", "a word without sounds on line 2"},
      {"no sound after the space", "smith \n", "not ARPAbet on line 2"},
      {"a sound that is no phone", "smith S M IH1 XX\n", "not ARPAbet on line 2"},
      {"a vowel without its stress", "smith S M IH TH\n", "not ARPAbet"},
      {"a stress past 2", "smith S M IH3 TH\n", "not ARPAbet"},
      {"a consonant with a stress", "smith S1 M IH1 TH\n", "not ARPAbet"},
      {"a capital", "Smith S M IH1 TH\n", "not small letters"},
      {"a digit", "smith2 S M IH1 TH\n", "not small letters"},
      {"a word of 25 letters", std::string(25, 'a') + " AA1\n", "not small letters"},
      {"out of order", "smith S M IH1 TH\nemily EH1 M IH0 L IY0\n",
       "out of order or twice on line 3"},
      {"twice", "smith S M IH1 TH\nsmith S M IH1 TH\n", "out of order or twice"},
      {"a last line without its line end", "smith S M IH1 TH", "without a line end on line 2"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Pronunciations::parse(kMagic + c.lines, error)) << c.what;
    EXPECT_NE(std::string::npos, error.find(c.error)) << c.what << ": " << error;
  }
  std::string error;
  // The magic of the other data file must be refused at once, without a line number.
  EXPECT_FALSE(Pronunciations::parse("ZOBIRA POPULARITY 1\n", error));
  EXPECT_EQ("not a file of pronunciations", error);
}

TEST(PronunciationsTest, TellsWhichFileCannotBeReadAndWhy) {
  MemoryFolder folder;
  std::string error;
  EXPECT_FALSE(read_pronunciations(folder.system(), folder.dir(), error));
  EXPECT_EQ(
      "can't read the pronunciations 'pronunciations.dat' in the folder '/lists': No such file "
      "or directory",
      error);
  folder.write(kPronunciationsFile, std::string(kMagic) + "smith S M IH1\n\n");
  EXPECT_FALSE(read_pronunciations(folder.system(), folder.dir(), error));
  EXPECT_EQ(
      "the pronunciations 'pronunciations.dat' in the folder '/lists' is damaged: a word without "
      "sounds on line 3",
      error);
}

}  // namespace
}  // namespace zobira
