/*
 * Reads a text of words and their sounds into a sorted vector and looks words up in it by binary
 * search. parse() takes the bytes line by line: read_line checks one line and splits it, and
 * parse() then checks that its word comes after the one before. That order is what find() relies
 * on, so the two must compare words the same way. The first fault ends the parse and is told with
 * its line number.
 */
#include "names/pronunciations.h"

#include <algorithm>
#include <array>

#include "console/ascii.h"
#include "names/data_file.h"

namespace zobira {
namespace {

constexpr std::string_view kMagic = "ZOBIRA PRONUNCIATIONS 1\n";
constexpr size_t kMostWordLetters = 24;  // as long as a last name may be

constexpr std::array<std::string_view, 15> kVowels = {
    "AA", "AE", "AH", "AO", "AW", "AY", "EH", "ER", "EY", "IH", "IY", "OW", "OY", "UH", "UW"};
constexpr std::array<std::string_view, 24> kConsonants = {
    "B",  "CH", "D", "DH", "F",  "G", "HH", "JH", "K", "L", "M", "N",
    "NG", "P",  "R", "S",  "SH", "T", "TH", "V",  "W", "Y", "Z", "ZH"};

template <size_t N>
bool among(const std::array<std::string_view, N>& phones, std::string_view phone) {
  return std::find(phones.begin(), phones.end(), phone) != phones.end();
}

// A vowel passes only with its stress digit and a consonant only without one, so "IH" and "S1" are
// both refused.
bool is_phone(std::string_view phone) {
  if (is_vowel(phone)) return true;
  return among(kConsonants, phone);
}

bool is_word(std::string_view word) {
  // The length limit is inclusive. The first character must be a letter, so an apostrophe can
  // stand only later, as in "o'neil"; the range test below covers the first one too and so refuses
  // capitals.
  if (word.empty() || word.size() > kMostWordLetters || !is_letter(word[0])) return false;
  return std::all_of(word.begin(), word.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || c == '\''; });
}

std::string lower_case(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) c = downcase(c);
  return lower;
}

// One line, "word PHONE PHONE...", into `word` and `phones`; what is wrong
// with it, or "".
std::string read_line(std::string_view line, std::string& word, std::vector<std::string>& phones) {
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return "a word without sounds";
  word = std::string(line.substr(0, space));
  if (!is_word(word)) return "a word that is not small letters a to z";
  // Runs on at `at == line.size()` so that a space at the end is caught: "smith " leaves an empty
  // phone, which is refused. Two spaces in a row fail the same way.
  for (size_t at = space + 1; at <= line.size();) {
    size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view phone = line.substr(at, end - at);
    if (!is_phone(phone)) return "a sound that is not ARPAbet";
    phones.emplace_back(phone);
    at = end + 1;
  }
  return "";
}

}  // namespace

bool is_vowel(std::string_view phone) {
  return phone.size() == 3 && phone[2] >= '0' && phone[2] <= '2' &&
         among(kVowels, phone.substr(0, 2));
}

std::optional<Pronunciations> Pronunciations::parse(std::string_view bytes, std::string& error) {
  if (!bytes.starts_with(kMagic)) {
    error = "not a file of pronunciations";
    return std::nullopt;
  }
  Pronunciations read;
  int line_number = 1;
  for (size_t at = kMagic.size(); at < bytes.size();) {
    ++line_number;
    const size_t end = bytes.find('\n', at);
    std::string fault = end == std::string_view::npos ? "a last line without a line end" : "";
    std::string word;
    std::vector<std::string> phones;
    if (fault.empty()) fault = read_line(bytes.substr(at, end - at), word, phones);
    // Strictly rising, so an equal word is refused as well. Must come before the word is moved
    // into the vector.
    if (fault.empty() && !read.words_.empty() && word <= read.words_.back().first) {
      fault = "a word out of order or twice";
    }
    if (!fault.empty()) {
      error = fault + " on line " + std::to_string(line_number);
      return std::nullopt;
    }
    read.words_.emplace_back(std::move(word), std::move(phones));
    at = end + 1;
  }
  return read;
}

const std::vector<std::string>* Pronunciations::find(std::string_view word) const {
  const std::string key = lower_case(word);
  const auto found =
      std::lower_bound(words_.begin(), words_.end(), key,
                       [](const auto& entry, const std::string& k) { return entry.first < k; });
  // lower_bound gives the first word not below the key, which may be another one: "emil" can land
  // on "emily". The pointer leads into this object, which must outlive it.
  return found != words_.end() && found->first == key ? &found->second : nullptr;
}

std::optional<Pronunciations> read_pronunciations(System& system, const std::string& directory,
                                                  std::string& error) {
  return read_data<Pronunciations>(system, directory, kPronunciationsFile, "the pronunciations",
                                   error);
}

}  // namespace zobira
