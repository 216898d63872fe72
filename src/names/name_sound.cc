/*
 * Looks up each part of a name word by word, then compares the sounds of the parts. An unknown
 * part keeps its place, and what depends on its sound comes out as not known.
 */
#include "names/name_sound.h"

#include "console/ascii.h"

namespace zobira {
namespace {

// A phone without its stress: "AH0" as "AH".
std::string_view bare(const std::string& phone) {
  // Relies on a vowel being two letters and a stress digit, as the stress loop in sound_of does.
  return is_vowel(phone) ? std::string_view(phone).substr(0, 2) : std::string_view(phone);
}

// The words of a part, apart at spaces and hyphens.
std::vector<std::string_view> words_of(std::string_view part) {
  std::vector<std::string_view> words;
  size_t start = 0;
  // Runs one step past the end to close the last word; doubled separators give no empty word.
  for (size_t i = 0; i <= part.size(); ++i) {
    if (i == part.size() || part[i] == ' ' || part[i] == '-') {
      if (i > start) words.push_back(part.substr(start, i - start));
      start = i + 1;
    }
  }
  return words;
}

Known both_known(const PartSound& a, const PartSound& b, bool yes) {
  if (!a.known || !b.known) return Known::kNotKnown;
  return yes ? Known::kYes : Known::kNo;
}

}  // namespace

PartSound sound_of(const Pronunciations& pronunciations, std::string_view part) {
  PartSound sound;
  sound.part = std::string(part);
  const std::vector<std::string_view> words = words_of(part);
  sound.known = !words.empty();
  for (std::string_view word : words) {
    const std::vector<std::string>* phones = pronunciations.find(word);
    // One unknown word makes the whole part unknown, without phones or stress.
    if (!phones) {
      sound.known = false;
      sound.phones.clear();
      return sound;
    }
    sound.phones.insert(sound.phones.end(), phones->begin(), phones->end());
  }
  for (const std::string& phone : sound.phones) {
    if (is_vowel(phone)) sound.stress += phone[2];
  }
  return sound;
}

WholeNameSound sound_of_name(const Pronunciations& pronunciations,
                             const std::vector<std::string_view>& parts) {
  WholeNameSound whole;
  for (std::string_view part : parts) {
    // Indexes count the kept parts: without a middle name, the last name is 1. Each kept part has
    // a word, which the letter comparison below needs.
    if (!words_of(part).empty()) whole.parts.push_back(sound_of(pronunciations, part));
  }
  for (size_t i = 0; i < whole.parts.size(); ++i) {
    const PartSound& part = whole.parts[i];
    if (i > 0) whole.rhythm += '-';
    whole.rhythm += part.known ? std::to_string(part.syllables()) : "?";
    if (i + 1 < whole.parts.size()) {
      const PartSound& next = whole.parts[i + 1];
      // The known checks come first because an unknown part has no phones to take.
      const bool runs =
          part.known && next.known && bare(part.phones.back()) == bare(next.phones.front());
      whole.runs_into_next.push_back(both_known(part, next, runs));
    }
  }
  for (size_t i = 0; i < whole.parts.size(); ++i) {
    for (size_t j = i + 1; j < whole.parts.size(); ++j) {
      const PartSound& a = whole.parts[i];
      const PartSound& b = whole.parts[j];
      const bool letter = upcase(words_of(a.part)[0][0]) == upcase(words_of(b.part)[0][0]);
      const Known sound =
          both_known(a, b, a.known && b.known && bare(a.phones[0]) == bare(b.phones[0]));
      // An unknown sound doesn't drop a pair that shares its letter.
      if (letter || sound == Known::kYes) {
        whole.alliterations.push_back({static_cast<int>(i), static_cast<int>(j), letter, sound});
      }
    }
  }
  return whole;
}

}  // namespace zobira
