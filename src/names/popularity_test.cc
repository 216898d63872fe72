/*
 * Checks the popularity table at three levels: tables built in memory byte by byte, table files
 * that can't be read or are damaged, and the table shipped in data/. The built ones go straight to
 * PopularityTable::parse and pin down its limits and error texts. The file tests go through
 * read_popularity, on a system in memory where a fault can be ordered and on the real one where
 * special files are needed. The shipped table is held against fixed figures and against the name
 * lists beside it, so a change to the data in either place can fail a test here.
 */
#include "names/popularity.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "memory_system.h"
#include "phases/name_list.h"
#include "popularity_bytes.h"
#include "posix/posix_system.h"
#include "test_folder.h"

namespace zobira {
namespace {

TEST(PopularityTest, ReadsEntriesAndFindsThemWhateverTheLetterCase) {
  // One name in both sexes shows that the sex is part of the key. The girls' births fall to 0 and
  // then jump to 120000, which takes a negative change and a number of several bytes to store.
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
  // 1999 and 2003 lie one year outside the table on either side, where births() must give 0 and
  // not index the vector.
  EXPECT_EQ(0, popularity->births(*girls, 1999));
  EXPECT_EQ(120000, popularity->births(*girls, 2002));
  EXPECT_EQ(0, popularity->births(*girls, 2003));
  const NameHistory* boys = popularity->find("ANN", 'M');
  ASSERT_NE(nullptr, boys);
  EXPECT_EQ((std::vector<int32_t>{9, 8, 0}), boys->births);
  // One letter more and one letter less than a held name: a lookup takes whole names, not
  // beginnings.
  EXPECT_EQ(nullptr, popularity->find("Anne", 'F'));
  EXPECT_EQ(nullptr, popularity->find("An", 'F'));
}

// The last ten years' trend, the same rule for the name card and the
// settings: from the year ten before the last to the last.
TEST(PopularityTest, TrendFromTenYearsBeforeTheLastYear) {
  using Way = Trend::Way;
  // Twelve years, so the year that counts as the start is the second number, not the first. The
  // 900 births of 2013 and the 50 of 2015 are there to be ignored: only 2014 and 2024 decide. The
  // 105 and 95 cases sit exactly on the 5% limit, which still counts as steady.
  const struct {
    const char* what;
    std::initializer_list<int64_t> births;  // 2013 to 2024
    Way way;
  } cases[] = {
      {"rose over 5%", {0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 106}, Way::kRose},
      {"5% up is about the same", {0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 105}, Way::kSteady},
      {"5% down is about the same", {0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 95}, Way::kSteady},
      {"fell over 5%", {0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 94}, Way::kFell},
      {"given no more", {0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Way::kFell},
      {"new: none in 2014", {900, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, Way::kNew},
      {"none in either year", {900, 0, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Way::kNone},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto popularity =
        PopularityTable::parse(table(2013, 12, 1, entry('F', "Ann", 1, c.births)), error);
    ASSERT_TRUE(popularity) << error;
    const Trend trend = trend_of(*popularity, popularity->entries()[0]);
    EXPECT_EQ(c.way, trend.way) << c.what;
    EXPECT_EQ(2014, trend.from_year) << c.what;
    EXPECT_EQ(2024, trend.to_year) << c.what;
    // The second number is 2014 and the last is 2024, so these check the counts behind the verdict
    // as well as the verdict.
    EXPECT_EQ(*(c.births.begin() + 1), trend.from) << c.what;
    EXPECT_EQ(*(c.births.end() - 1), trend.to) << c.what;
  }
}

TEST(PopularityTest, RefusesDamagedTables) {
  // Eight bytes: the sex, the size 3, three letters, the rank and two changes of one byte each.
  // Several cases below depend on that size.
  const std::string ann = entry('F', "Ann", 1, {1, 2});
  // Each case has to get past the checks that come before the one it aims at. An entry needs at
  // least 4 + 2 = 6 bytes here, so two entries in 8 bytes are refused by count, while one entry
  // cut to 7 bytes passes that check and fails in its last year. The entry without letters has
  // only 5 bytes; the extra "F" brings it to 6, so that the name check is what refuses it.
  const struct {
    const char* what;
    // The header cut at 21 keeps the 20 bytes of the magic and the first of the two bytes of 2000.
    // Years 9999 and 2 end in 10000, one too late; 4294967292 and 5 end in 2^32, which 32 bits
    // would wrap to 0. The six-byte number stands where the rank belongs and is given up after
    // five bytes.
    std::string bytes;
    // Only a part of the message, so a case can leave out the byte offset or name just the words
    // that matter. "ANN (F)" shows that names differing in letter case count as the same, and that
    // the message spells the second one as the file does.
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

// The same `error` string serves every call, so each expectation also shows that a new message
// replaces the old one.
TEST(PopularityTest, TellsWhichFileCannotBeReadAndWhy) {
  MemoryFolder folder;
  std::string error;
  EXPECT_FALSE(read_popularity(folder.system(), folder.dir(), error));
  EXPECT_EQ(
      "can't read the popularity table 'popularity.dat' in the folder '/lists': No such file or "
      "directory",
      error);

  // A whole, valid table, so the read that is told to fail on the next line is the only thing that
  // can go wrong.
  folder.write(kPopularityFile, table(2000, 1, 1, entry('F', "Ann", 1, {4})));
  folder.system().fail({MemorySystem::Call::kRead, std::errc::io_error, 21, kPopularityFile});
  EXPECT_FALSE(read_popularity(folder.system(), folder.dir(), error));
  EXPECT_NE(std::string::npos, error.find("'/lists': Input/output error")) << error;

  // Something in the table's place that is no file is told as what it is.
  const struct {
    const char* what;
    // A plain function pointer is enough, as the lambdas capture nothing. Opening a FIFO for
    // reading normally waits for a writer, and none ever comes here: code that opened it that way
    // would hang this test.
    void (*make)(const std::filesystem::path& path);
  } kinds[] = {
      {"a folder",
       [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
      {"a named pipe (FIFO)",
       [](const std::filesystem::path& path) { ::mkfifo(path.c_str(), 0600); }},
      {"a device",
       [](const std::filesystem::path& path) {
         // A link to /dev/null stands in for a device, since making a device node takes special
         // rights. It is expected to be told as the device it leads to, not as a link.
         std::filesystem::create_symlink("/dev/null", path);
       }},
  };
  for (const auto& kind : kinds) {
    // A new folder each time, as mkfifo and symlink fail when the path is already taken.
    const TestFolder lists;
    kind.make(lists.path() / kPopularityFile);
    // The real system, because pipes, devices and links have to exist in a real file system.
    PosixSystem system;
    EXPECT_FALSE(read_popularity(system, lists.dir(), error));
    EXPECT_EQ("can't read the popularity table 'popularity.dat' in the folder '" +
                  lists.path().string() + "': it is " + kind.what + ", not a file",
              error);
  }

  MemoryFolder damaged;
  // The magic alone is 20 bytes, so the read of the first year meets the end at byte 20. Unlike a
  // failed read, this is worded as damage.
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
  // The path is relative, so the tests on shipped data must run from the folder that holds data/.
  const auto popularity = read_popularity(system, "data", error);
  ASSERT_TRUE(popularity) << error;
  EXPECT_EQ(1880, popularity->first_year());
  EXPECT_EQ(2024, popularity->last_year());
  // The years take in both ends of the table, 1880 and 2024, where an index off by one would show.
  // Trever has 14 births in 2023 and none in 2024: the name stays in the table, and its rank below
  // is 0.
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
    // Each comparison adds 0 or 1. The index is 105, counted from the first year 1880. Only
    // strictly larger counts are added, so 3 of them make Joshua fourth.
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
      // The first line of a list file is read and dropped; names start on the second.
      std::getline(in, line);
      while (std::getline(in, line)) listed.push_back(line + " " + sex);
    }
  }
  std::vector<std::string> held;
  // The sex goes into the text, so a name held for both sexes stays two different strings.
  // Comparing whole vectors makes the order count, along with a missing, added or repeated name.
  for (const NameHistory& e : popularity->entries()) held.push_back(e.name + " " + e.sex);
  EXPECT_EQ(listed, held);
}

// The names of list `initial` of `sex` in data/, in their order.
std::vector<std::string> shipped_list(char initial, char sex) {
  file_name file;
  list_file_name(initial, sex, file);
  std::ifstream in(std::string("data/") + file);
  std::vector<std::string> names;
  std::string line;
  // Drops the first line, which is not a name. A file that can't be opened gives an empty list,
  // not an error, so callers see it as missing names.
  std::getline(in, line);
  while (std::getline(in, line)) names.push_back(line);
  return names;
}

// The lists that the floor filled, name by name with their births from 1975
// to 2024, against figures read once from the package's database: where
// fewer than 20 names reach 1,000 births, every one that does and no other.
TEST(PopularityTest, ShippedListsHoldTheFloorOfTheData) {
  std::string error;
  PosixSystem system;
  const auto popularity = read_popularity(system, "data", error);
  ASSERT_TRUE(popularity) << error;
  // The expected names stand in falling order of their births over the fifty years, and the
  // comparison below holds the shipped lists to that order too.
  const struct {
    char initial;
    char sex;
    std::vector<std::pair<std::string, int>> names;
  } lists[] = {
      {'Q',
       'F',
       {{"Quinn", 49609},
        {"Quincy", 4511},
        {"Quiana", 3912},
        {"Queen", 3879},
        {"Qiana", 2511},
        {"Quanisha", 1535}}},
      {'U', 'F', {{"Unique", 7528}, {"Ursula", 3860}, {"Uma", 1818}, {"Una", 1324}}},
      {'U',
       'M',
       {{"Uriel", 19901},
        {"Ulises", 11491},
        {"Uriah", 11037},
        {"Ulysses", 8140},
        {"Urijah", 3648},
        {"Umar", 2961},
        {"Uziel", 2372},
        {"Usman", 1622},
        {"Ubaldo", 1600},
        {"Ulices", 1542},
        {"Ulisses", 1286},
        {"Usher", 1173},
        {"Uri", 1105},
        {"Uzziah", 1068}}},
      {'X',
       'M',
       {{"Xavier", 152107},
        {"Xander", 38928},
        {"Xzavier", 8302},
        {"Xavion", 2641},
        {"Xavi", 2372},
        {"Xavian", 1862},
        {"Xaiden", 1369},
        {"Xavior", 1341},
        {"Xavien", 1302},
        {"Xzavion", 1147},
        {"Xaiver", 1124}}},
      {'X',
       'F',
       {{"Ximena", 37925},
        {"Xiomara", 11259},
        {"Xochitl", 5572},
        {"Xena", 3331},
        {"Xitlali", 2773},
        {"Xenia", 2430},
        {"Xyla", 1987},
        {"Xitlaly", 1896},
        {"Xochilt", 1391}}},
  };
  for (const auto& list : lists) {
    std::vector<std::pair<std::string, int>> shipped;
    for (const std::string& name : shipped_list(list.initial, list.sex)) {
      const NameHistory* found = popularity->find(name, list.sex);
      // Ends the test on a listed name that the table lacks, before the pointer is used.
      ASSERT_NE(nullptr, found) << name;
      int births = 0;
      // Both end years count, which makes fifty. The largest total expected is 152107, far within
      // an int.
      for (int year = 1975; year <= 2024; ++year) births += popularity->births(*found, year);
      shipped.emplace_back(name, births);
    }
    EXPECT_EQ(list.names, shipped) << list.initial << " " << list.sex;
  }
  // Every other list holds at least 20 names, none of them a word the data
  // holds for a baby without a name.
  for (char sex : {'M', 'F'}) {
    for (char initial = 'A'; initial <= 'Z'; ++initial) {
      const std::vector<std::string> names = shipped_list(initial, sex);
      // Goes by letter alone, for both sexes. The placeholder check below still runs on these
      // lists.
      if (initial != 'Q' && initial != 'U' && initial != 'X') {
        EXPECT_LE(20u, names.size()) << initial << " " << sex;
      }
      for (const char* placeholder : {"Baby", "Infant", "Unknown", "Unnamed", "Male", "Girl"}) {
        EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), placeholder));
      }
    }
  }
}

}  // namespace
}  // namespace zobira
