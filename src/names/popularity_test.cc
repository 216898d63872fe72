#include "names/popularity.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "memory_system.h"
#include "phases/name_list.h"
#include "posix/posix_system.h"
#include "test_folder.h"

namespace zobira {
namespace {

// Table bytes written out the way tools/make-name-lists writes them.
std::string number(uint64_t value) {
  std::string out;
  for (; value >= 0x80; value >>= 7) out += static_cast<char>((value & 0x7F) | 0x80);
  return out + static_cast<char>(value);
}

std::string entry(char sex, const std::string& name, int rank,
                  std::initializer_list<int64_t> births) {
  std::string out = std::string(1, sex) + static_cast<char>(name.size()) + name + number(rank);
  int64_t before = 0;
  for (int64_t count : births) {
    const int64_t change = count - before;
    out += number(change >= 0 ? 2 * change : -2 * change - 1);
    before = count;
  }
  return out;
}

std::string table(uint64_t first_year, int years, int count, const std::string& entries) {
  return "ZOBIRA POPULARITY 1\n" + number(first_year) + number(years) + number(count) + entries;
}

TEST(PopularityTest, ReadsEntriesAndFindsThemWhateverTheLetterCase) {
  const std::string bytes =
      table(2000, 3, 2, entry('F', "Ann", 7, {5, 0, 120000}) + entry('M', "Ann", 0, {9, 8, 0}));
  std::string error;
  const auto popularity = PopularityTable::parse(bytes, error);
  ASSERT_TRUE(popularity) << error;
  EXPECT_EQ(2000, popularity->first_year());
  EXPECT_EQ(2002, popularity->last_year());
  const NameHistory* girls = popularity->find("aNN", 'F');
  ASSERT_NE(nullptr, girls);
  EXPECT_EQ("Ann", girls->name);
  EXPECT_EQ(7, girls->rank);
  EXPECT_EQ((std::vector<int32_t>{5, 0, 120000}), girls->births);
  EXPECT_EQ(0, popularity->births(*girls, 1999));
  EXPECT_EQ(120000, popularity->births(*girls, 2002));
  EXPECT_EQ(0, popularity->births(*girls, 2003));
  const NameHistory* boys = popularity->find("ANN", 'M');
  ASSERT_NE(nullptr, boys);
  EXPECT_EQ((std::vector<int32_t>{9, 8, 0}), boys->births);
  EXPECT_EQ(nullptr, popularity->find("Anne", 'F'));
  EXPECT_EQ(nullptr, popularity->find("An", 'F'));
}

TEST(PopularityTest, RefusesDamagedTables) {
  const std::string ann = entry('F', "Ann", 1, {1, 2});
  const struct {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"empty", "", "not a popularity table"},
      {"another format's magic", "ZOBIRA POPULARITY 2\n" + number(2000) + number(2) + number(0),
       "not a popularity table"},
      {"header cut short", table(2000, 2, 1, "").substr(0, 21), "cut short at byte 21"},
      {"no years", table(2000, 0, 0, ""), "years out of range"},
      {"years past 9999", table(9999, 2, 0, ""), "years out of range"},
      {"years that wrap past 32 bits", table(4294967292, 5, 0, ""), "years out of range"},
      {"a number of six bytes", table(2000, 2, 1, "") + "F\3Ann\x80\x80\x80\x80\x80\1",
       "a number out of range"},
      {"more entries than bytes", table(2000, 2, 2, ann), "more entries than bytes"},
      {"entry cut short", table(2000, 2, 1, ann.substr(0, ann.size() - 1)), "cut short"},
      {"sex X", table(2000, 2, 1, entry('X', "Ann", 1, {1, 2})), "neither M nor F"},
      {"19 letters", table(2000, 2, 1, entry('F', std::string(19, 'a'), 1, {1, 2})),
       "longer than 18"},
      {"no letters", table(2000, 2, 1, entry('F', "", 1, {1, 2}) + "F"), "not letters"},
      {"a space", table(2000, 2, 1, entry('F', "Ann Lee", 1, {1, 2})), "not letters"},
      {"a digit", table(2000, 2, 1, entry('F', "Ann2", 1, {1, 2})), "not letters"},
      {"births below zero", table(2000, 2, 1, entry('F', "Ann", 1, {1, -1})),
       "births out of range"},
      {"births past 32 bits", table(2000, 2, 1, entry('F', "Ann", 1, {1LL << 31, 1})),
       "out of range"},
      {"the same name twice", table(2000, 2, 2, ann + entry('F', "ANN", 2, {0, 0})),
       "ANN (F) a second time"},
      {"a byte after the last entry", table(2000, 2, 1, ann + "F"), "bytes after the last entry"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(PopularityTable::parse(c.bytes, error)) << c.what;
    EXPECT_NE(std::string::npos, error.find(c.error)) << c.what << ": " << error;
  }
}

TEST(PopularityTest, TellsWhichFileCannotBeReadAndWhy) {
  MemoryFolder folder;
  std::string error;
  EXPECT_FALSE(read_popularity(folder.system(), folder.dir(), error));
  EXPECT_EQ(
      "can't read the popularity table 'popularity.dat' in the folder '/lists': No such file or "
      "directory",
      error);

  folder.write(kPopularityFile, table(2000, 1, 1, entry('F', "Ann", 1, {4})));
  folder.system().fail({MemorySystem::Call::kRead, std::errc::io_error, 21, kPopularityFile});
  EXPECT_FALSE(read_popularity(folder.system(), folder.dir(), error));
  EXPECT_NE(std::string::npos, error.find("'/lists': Input/output error")) << error;

  // Something in the table's place that is no file is told as what it is.
  const struct {
    const char* what;
    void (*make)(const std::filesystem::path& path);
  } kinds[] = {
      {"a folder",
       [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
      {"a named pipe (FIFO)",
       [](const std::filesystem::path& path) { ::mkfifo(path.c_str(), 0600); }},
      {"a device",
       [](const std::filesystem::path& path) {
         std::filesystem::create_symlink("/dev/null", path);
       }},
  };
  for (const auto& kind : kinds) {
    const TestFolder lists;
    kind.make(lists.path() / kPopularityFile);
    PosixSystem system;
    EXPECT_FALSE(read_popularity(system, lists.dir(), error));
    EXPECT_EQ("can't read the popularity table 'popularity.dat' in the folder '" +
                  lists.path().string() + "': it is " + kind.what + ", not a file",
              error);
  }

  MemoryFolder damaged;
  damaged.write(kPopularityFile, "ZOBIRA POPULARITY 1\n");
  EXPECT_FALSE(read_popularity(damaged.system(), damaged.dir(), error));
  EXPECT_EQ(
      "the popularity table 'popularity.dat' in the folder '/lists' is damaged: cut short at byte "
      "20",
      error);
}

// The shipped table against figures read once from the database it was
// drawn from.
TEST(PopularityTest, ShippedTableHoldsTheBirthsOfTheData) {
  std::string error;
  PosixSystem system;
  const auto popularity = read_popularity(system, "data", error);
  ASSERT_TRUE(popularity) << error;
  EXPECT_EQ(1880, popularity->first_year());
  EXPECT_EQ(2024, popularity->last_year());
  const struct {
    const char* name;
    char sex;
    int year;
    int births;
  } figures[] = {
      {"Joshua", 'M', 1880, 57},  {"Joshua", 'M', 1985, 42198}, {"Joshua", 'M', 2024, 5244},
      {"Mary", 'F', 1880, 7065},  {"Emily", 'F', 1985, 13143},  {"Emily", 'F', 2024, 5955},
      {"Liam", 'M', 2024, 22164}, {"Trever", 'M', 2023, 14},    {"Trever", 'M', 2024, 0},
  };
  for (const auto& f : figures) {
    const NameHistory* found = popularity->find(f.name, f.sex);
    ASSERT_NE(nullptr, found) << f.name;
    EXPECT_EQ(f.births, popularity->births(*found, f.year)) << f.name << " " << f.year;
  }
  const struct {
    const char* name;
    char sex;
    int rank;
  } ranks[] = {{"Joshua", 'M', 57}, {"Emily", 'F', 25}, {"Liam", 'M', 1}, {"Trever", 'M', 0}};
  for (const auto& r : ranks) {
    const NameHistory* found = popularity->find(r.name, r.sex);
    ASSERT_NE(nullptr, found) << r.name;
    EXPECT_EQ(r.rank, found->rank) << r.name;
  }
  // The table holds every name given more often than Joshua in 1985: he
  // is fourth among its boys that year, as the data ranks him.
  const NameHistory& joshua = *popularity->find("Joshua", 'M');
  int more = 0;
  for (const NameHistory& other : popularity->entries()) {
    more += other.sex == 'M' && other.births[1985 - 1880] > joshua.births[1985 - 1880];
  }
  EXPECT_EQ(3, more);
  EXPECT_EQ(nullptr, popularity->find("Zzyzx", 'M'));
  EXPECT_EQ(nullptr, popularity->find("Joshua", 'F'));
}

// The table holds the names of the lettered lists, each list in its order,
// the boys' lists from A to Z and then the girls'.
TEST(PopularityTest, ShippedTableFollowsTheLists) {
  std::string error;
  PosixSystem system;
  const auto popularity = read_popularity(system, "data", error);
  ASSERT_TRUE(popularity) << error;
  std::vector<std::string> listed;
  for (char sex : {'M', 'F'}) {
    for (char initial = 'A'; initial <= 'Z'; ++initial) {
      file_name file;
      list_file_name(initial, sex, file);
      std::ifstream in(std::string("data/") + file);
      std::string line;
      std::getline(in, line);
      while (std::getline(in, line)) listed.push_back(line + " " + sex);
    }
  }
  std::vector<std::string> held;
  for (const NameHistory& e : popularity->entries()) held.push_back(e.name + " " + e.sex);
  EXPECT_EQ(listed, held);
}

}  // namespace
}  // namespace zobira
