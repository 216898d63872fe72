// How a whole name sounds, as far as the pronunciations know its parts: the
// syllables and stress of each part, the rhythm of the whole, a part whose
// last sound runs into the next part's first, and parts that begin alike.
#ifndef ZOBIRA_NAMES_NAME_SOUND_H_
#define ZOBIRA_NAMES_NAME_SOUND_H_

#include <string>
#include <string_view>
#include <vector>

#include "names/pronunciations.h"

namespace zobira {

// One part of a name: a first, middle or last name as it is written, its
// words apart at spaces and hyphens (SMITH-JONES, VAN DYKE).
struct PartSound {
  std::string part;
  bool known = false;               // every word of it is in the pronunciations
  std::vector<std::string> phones;  // its words' sounds one after another
  std::string stress;               // a digit a syllable: 1 main stress, 2 lesser, 0 none

  int syllables() const { return static_cast<int>(stress.size()); }
};

PartSound sound_of(const Pronunciations& pronunciations, std::string_view part);

// A yes or no that the pronunciations may not be able to give.
enum class Known { kNo, kYes, kNotKnown };

// Two parts that begin alike: with the same letter, the same sound, or both.
struct Alliteration {
  int first;  // indexes into the parts, first < second
  int second;
  bool letter;
  Known sound;
};

struct WholeNameSound {
  std::vector<PartSound> parts;
  // The syllables of each part, "3-2-1"; a part not known is "?".
  std::string rhythm;
  // For each part but the last: whether its last sound is the next part's
  // first sound (Adam Mark, Ellis Smith), so that the two run together.
  std::vector<Known> runs_into_next;
  // Every pair of parts that begin with the same letter or the same sound.
  std::vector<Alliteration> alliterations;
};

// The sound of the name made of `parts` (an empty part, such as no middle
// name, is left out).
WholeNameSound sound_of_name(const Pronunciations& pronunciations,
                             const std::vector<std::string_view>& parts);

}  // namespace zobira

#endif  // ZOBIRA_NAMES_NAME_SOUND_H_
