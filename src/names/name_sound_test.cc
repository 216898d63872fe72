/*
 * Checks, row by row against expected values, what sound_of() says of one part of a name and what
 * sound_of_name() says of a whole name. Both tests ask the same pronunciations, read from the
 * "data" folder on first use. Two helpers turn the whole name's answers into short strings, so
 * that a row can state them as text and a mismatch prints readably.
 */
#include "names/name_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "posix/posix_system.h"

namespace zobira {
namespace {

// The shipped pronunciations, read once.
const Pronunciations& shipped() {
  // A failed read is reported with its reason, and an empty Pronunciations takes its place, so the
  // tests go on to fail by row instead of reading through an empty optional.
  static const Pronunciations read = [] {
    PosixSystem system;
    std::string error;
    std::optional<Pronunciations> pronunciations = read_pronunciations(system, "data", error);
    EXPECT_TRUE(pronunciations) << error;
    return pronunciations ? std::move(*pronunciations) : Pronunciations();
  }();
  return read;
}

// Parts as the dictionary says them, and as it does not know them.
TEST(NameSoundTest, SyllablesAndStressOfAPartFromTheDictionary) {
  // Words joined by a hyphen or a space add up: "SMITH-JONES" is 1 + 1 syllables with stress "11".
  // One unknown word makes the whole part unknown, so "SMITH-ZZYZX" has no syllables and no
  // stress.
  const struct {
    const char* part;
    bool known;
    int syllables;
    const char* stress;
  } cases[] = {
      {"Joshua", true, 3, "120"},  {"Emily", true, 3, "100"}, {"SMITH", true, 1, "1"},
      {"Amelia", true, 3, "010"},  {"O'NEIL", true, 2, "01"}, {"SMITH-JONES", true, 2, "11"},
      {"LA ROSA", true, 3, "110"}, {"Jaxson", false, 0, ""},  {"SMITH-ZZYZX", false, 0, ""},
      {"  ", false, 0, ""},
  };
  for (const auto& c : cases) {
    const PartSound sound = sound_of(shipped(), c.part);
    EXPECT_EQ(c.known, sound.known) << c.part;
    EXPECT_EQ(c.syllables, sound.syllables()) << c.part;
    EXPECT_EQ(c.stress, sound.stress) << c.part;
  }
}

std::string knowns(const std::vector<Known>& answers) {
  std::string text;
  for (Known k : answers) text += k == Known::kYes ? 'y' : k == Known::kNo ? 'n' : '?';
  return text;
}

// Each pair of parts that begin alike, "0-2 letter sound": the first and the
// last part with the same letter and the same sound.
std::string alliterations(const WholeNameSound& whole) {
  std::string text;
  for (const Alliteration& a : whole.alliterations) {
    if (!text.empty()) text += ", ";
    text += std::to_string(a.first) + "-" + std::to_string(a.second);
    if (a.letter) text += " letter";
    if (a.sound == Known::kYes) text += " sound";
    // A sound known to differ adds nothing, so "0-1 letter" for Charles and CARTER says that the
    // sounds are not alike, while "sound?" says that this could not be told.
    if (a.sound == Known::kNotKnown) text += " sound?";
  }
  return text;
}

TEST(NameSoundTest, TheWholeNameItsRhythmWhatRunsTogetherAndWhatBeginsAlike) {
  // An empty middle part is passed over and not counted: Cade and KELLY give the rhythm "1-2", a
  // single join, and the pair 0-1 although KELLY stands at index 2 of `parts`.
  const struct {
    std::vector<std::string_view> parts;
    const char* rhythm;
    const char* runs_into_next;
    const char* alliterations;
  } cases[] = {
      {{"Joshua", "Emily", "SMITH"}, "3-3-1", "nn", ""},
      {{"Adam", "Mark", "SMITH"}, "2-1-1", "yn", ""},
      {{"James", "Ellis", "SMITH"}, "1-2-1", "ny", ""},
      {{"Cade", "", "KELLY"}, "1-2", "n", "0-1 sound"},
      {{"Charles", "", "CARTER"}, "1-2", "n", "0-1 letter"},
      {{"Philip", "Fiona", "PHOEBE"}, "2-3-2", "nn", "0-1 sound, 0-2 letter sound, 1-2 sound"},
      {{"Jaxson", "James", "JONES"},
       "?-1-1",
       "?n",
       "0-1 letter sound?, 0-2 letter sound?, 1-2 letter sound"},
  };
  for (const auto& c : cases) {
    const WholeNameSound whole = sound_of_name(shipped(), c.parts);
    // The label reads indexes 0 and 2, so a row needs three parts even when the middle one is
    // empty.
    const std::string name = std::string(c.parts[0]) + " " + std::string(c.parts[2]);
    EXPECT_EQ(c.rhythm, whole.rhythm) << name;
    EXPECT_EQ(c.runs_into_next, knowns(whole.runs_into_next)) << name;
    EXPECT_EQ(c.alliterations, alliterations(whole)) << name;
  }
}

}  // namespace
}  // namespace zobira
