// How words are said (pronunciations.dat beside the name lists): for each
// word, its sounds as ARPAbet phones, each vowel with its stress. Taken from
// the CMU Pronouncing Dictionary; docs/design.md gives the file's format.
#ifndef ZOBIRA_NAMES_PRONUNCIATIONS_H_
#define ZOBIRA_NAMES_PRONUNCIATIONS_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/system.h"

namespace zobira {

constexpr char kPronunciationsFile[] = "pronunciations.dat";

class Pronunciations {
 public:
  // Reads the pronunciations from the bytes of their file. Gives none, with
  // what is wrong in `error`, when the bytes are not a whole file of them.
  static std::optional<Pronunciations> parse(std::string_view bytes, std::string& error);

  // The sounds of `word`, letter case of A to Z aside ("EH1", "M", "IH0",
  // "L", "IY0" for Emily); none when the word is not known.
  const std::vector<std::string>* find(std::string_view word) const;

  size_t size() const { return words_.size(); }

 private:
  std::vector<std::pair<std::string, std::vector<std::string>>> words_;  // in byte order
};

// Whether `phone` is a vowel: it carries a stress digit (0 none, 1 main,
// 2 lesser), and every vowel is a syllable.
bool is_vowel(std::string_view phone);

// Reads the file in the folder `directory` of `system`. Gives none, with a
// line that names the file, the folder and what is wrong in `error`, when it
// cannot be read or is damaged.
std::optional<Pronunciations> read_pronunciations(System& system, const std::string& directory,
                                                  std::string& error);

}  // namespace zobira

#endif  // ZOBIRA_NAMES_PRONUNCIATIONS_H_
