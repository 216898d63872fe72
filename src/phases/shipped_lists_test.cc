// The shipped name lists in data/, checked file by file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "phases/choice.h"
#include "phases/name_list.h"

namespace zobira {
namespace {

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of `bytes`, each without its line feed; false when the last line
// has none.
bool split_lines(const std::string& bytes, std::vector<std::string>& lines) {
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return !bytes.empty() && bytes.back() == '\n';
}

bool letters_only(const std::string& name) {
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

// Checks one list file; `initial` is dash for a list for no middle name.
void check_list(char initial, char sex) {
  file_name file;
  list_file_name(initial, sex, file);
  const std::string bytes = file_bytes(std::string("data/") + file);
  std::vector<std::string> lines;
  ASSERT_TRUE(split_lines(bytes, lines)) << file << ": last line without a line feed";
  ASSERT_EQ(std::string::npos, bytes.find('\r')) << file;
  ASSERT_EQ(std::to_string(lines.size() - 1), lines[0]) << file << ": count and entries";
  if (initial == dash) {
    EXPECT_EQ("1\n\n", bytes) << file;
    return;
  }
  std::set<std::string> seen;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& name = lines[i];
    EXPECT_TRUE(!name.empty() && name[0] == initial) << file << ": " << name;
    EXPECT_LE(name.size(), 18u) << file << ": " << name;
    EXPECT_TRUE(letters_only(name)) << file << ": " << name;
    EXPECT_TRUE(seen.insert(name).second) << file << ": " << name << " twice";
  }
}

TEST(ShippedListsTest, EveryListIsWellFormed) {
  for (char sex : {'M', 'F'}) {
    for (char initial = 'A'; initial <= 'Z'; ++initial) check_list(initial, sex);
    check_list(dash, sex);
  }
}

}  // namespace
}  // namespace zobira
