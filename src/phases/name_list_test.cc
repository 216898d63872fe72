/*
 * Checks the reading of name lists through files written byte by byte into a folder and opened
 * through PosixSystem. A fixture writes and opens a list, and a helper runs a string of one-letter
 * operations on it, giving one line of text that shows the values read, the moment the end is
 * noticed and the old text a read leaves standing. The later tests turn to the making of file
 * names, the search without regard to letter case, and names that give no list.
 */
#include "phases/name_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "posix/posix_system.h"
#include "test_folder.h"

namespace zobira {
namespace {

// Runs `ops` on `list`: 'c' read_count, 'e' read_entry, 'r' rewind_list.
// Gives what was read, one word each: the count or the entry in quotes, with
// '*' when at_end says yes after the read; "|" for a rewind.
std::string trace(name_list& list, std::string_view ops) {
  // Both buffers last for the whole trace, so a read that takes nothing shows the text of the read
  // before it, as in 'Bill' 'Bill'*.
  list_text buffer = {};
  list_text entry = {};
  std::string out;
  for (char op : ops) {
    if (op == ' ') continue;
    if (!out.empty()) out += ' ';
    if (op == 'r') {
      rewind_list(list);
      out += '|';
      continue;
    }
    if (op == 'c') out += std::to_string(read_count(list, buffer));
    if (op == 'e') {
      read_entry(list, entry);
      (out += '\'') += entry;
      out += '\'';
    }
    // Asked right after the read, since the answer depends on how the line ended: a last "Bob"
    // without line end has met the end already, one with it has not.
    if (at_end(list)) out += '*';
  }
  return out;
}

class NameListTest : public ::testing::Test {
 protected:
  std::unique_ptr<name_list> open(std::string_view bytes) {
    lists_.write("Aname-m.dat", bytes);
    return open_list(system_, "Aname-m.dat", lists_.dir());
  }
  TestFolder lists_;
  PosixSystem system_;
};

// The rows pin down two limits: a count read takes at most four characters, line end included, and
// an entry read at most 19. So "7\n" is used up whole, while "1234\n" leaves its line end behind
// as an empty entry.
TEST_F(NameListTest, ReadsCountsAndEntriesInTextMode) {
  const std::string long_line(40, 'x');
  const struct {
    const char* what;
    std::string bytes;
    const char* ops;
    std::string read;
  } cases[] = {
      {"count with CR LF; end only on the read after the last entry", "7\r\nBen\r\nBill\r\n",
       "ceee", "7 'Ben' 'Bill' 'Bill'*"},
      {"leading blank and plus", " +3\nAnn\n", "ce", "3 'Ann'"},
      {"tab and minus", "\t-5\nAnn\n", "ce", "-5 'Ann'"},
      {"no digits", "ab\nAnn\n", "ce", "0 'Ann'"},
      {"digits up to the first non-digit", "12x\nAnn\n", "ce", "12 'Ann'"},
      {"four digits: the line end is an empty first entry", "1234\nAnn\n", "cee", "1234 '' 'Ann'"},
      {"five digits: the fifth begins the first entry", "12345\nAnn\n", "cee", "1234 '5' 'Ann'"},
      {"18 characters whole", "1\nAbcdefghijklmnopqr\n", "cee",
       "1 'Abcdefghijklmnopqr' 'Abcdefghijklmnopqr'*"},
      {"19 characters, then the line end alone", "1\nAbcdefghijklmnopqrs\nBo\n", "ceee",
       "1 'Abcdefghijklmnopqrs' '' 'Bo'"},
      {"a long line in pieces of 19", "1\n" + long_line + "\n", "ceee",
       "1 '" + long_line.substr(0, 19) + "' '" + long_line.substr(19, 19) + "' 'xx'"},
      {"CR inside a line", "1\nAn\rn\r\n", "ce", "1 'Ann'"},
      {"code page 437 bytes kept", "1\n\x8e\x94\xe1\n", "ce", "1 '\x8e\x94\xe1'"},
      {"Ctrl-Z after the last line end", "1\nAnn\n\x1a", "cee", "1 'Ann' 'Ann'*"},
      {"Ctrl-Z in the middle, before and after a rewind",
       "3\nAnn\n\x1a"
       "Bob\nCid\n",
       "cee r cee", "3 'Ann' 'Ann'* | 3 'Ann' 'Ann'*"},
      {"Ctrl-Z inside a line", "2\nAn\x1an\n", "cee", "2 'An'* 'An'*"},
      {"last line without line end: end at once", "2\nAnn\nBob", "cee", "2 'Ann' 'Bob'*"},
      {"rewind reads again from the count line", "2\nAnn\nBob\n", "ceee r cee",
       "2 'Ann' 'Bob' 'Bob'* | 2 'Ann' 'Bob'"},
      {"a count read that takes nothing converts the old line", "2\nAnn\n", "ceec",
       "2 'Ann' 'Ann'* 2*"},
      {"empty file: count 0, empty entry", "", "ce", "0* ''*"},
      {"count but no entries", "2\n", "ce", "2 ''*"},
  };
  for (const auto& c : cases) {
    auto list = open(c.bytes);
    ASSERT_NE(nullptr, list) << c.what;
    EXPECT_EQ(c.read, trace(*list, c.ops)) << c.what;
  }
}

// The old 9 must neither be changed nor converted: a fresh empty list gives 0. In the "ceec" row
// above, the second count is 2 because that list had read a count line before.
TEST_F(NameListTest, ACountReadThatTakesNothingLeavesTheBuffer) {
  auto list = open("");
  list_text buffer = "9\n";
  EXPECT_EQ(0, read_count(*list, buffer));
  EXPECT_STREQ("9\n", buffer);
}

// A list larger than the read buffer, read through twice, with lines that
// straddle the buffer's end: with CR LF, and with LF alone.
TEST_F(NameListTest, RewindsAListLargerThanItsBuffer) {
  // The longest name, "Name-number-998", has 15 characters, so each line fits one entry read;
  // "999\n" just fits the four characters of a count read.
  const auto name = [](int i) { return "Name-number-" + std::to_string(i); };
  for (const std::string line_end : {"\r\n", "\n"}) {
    std::string bytes = "999\n";
    for (int i = 0; i < 999; ++i) bytes += name(i) + line_end;
    ASSERT_GT(bytes.size(), 8192u);
    auto list = open(bytes);
    list_text buffer = {}, entry = {};
    // The second pass depends on the rewind that ends the first, made after the end has been met.
    for (int pass = 0; pass < 2; ++pass) {
      ASSERT_EQ(999, read_count(*list, buffer));
      for (int i = 0; i < 999; ++i) {
        ASSERT_TRUE(read_entry(*list, entry));
        ASSERT_EQ(name(i), std::string(entry)) << "pass " << pass << ", line " << i;
      }
      EXPECT_FALSE(read_entry(*list, entry));
      EXPECT_TRUE(at_end(*list));
      rewind_list(*list);
    }
  }
}

// The first list is read to its end before the second starts, and closed before the second is
// finished, so any shared position or end mark would show.
TEST_F(NameListTest, TheSameFileOpenedTwiceKeepsTwoPositions) {
  lists_.write_names("Aname-f.dat", {"Anna", "Amy"});
  auto first = open_list(system_, "Aname-f.dat", lists_.dir());
  auto second = open_list(system_, "Aname-f.dat", lists_.dir());
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  EXPECT_EQ("2 'Anna' 'Amy' 'Amy'*", trace(*first, "ceee"));
  EXPECT_EQ("2 'Anna'", trace(*second, "ce"));
  EXPECT_TRUE(at_end(*first));
  EXPECT_FALSE(at_end(*second));
  close_list(first);
  EXPECT_EQ(nullptr, first);
  EXPECT_EQ("'Amy'", trace(*second, "e"));
}

TEST(ListFileNameTest, JoinsInitialStemSexAndExtension) {
  const struct {
    char initial, sex;
    const char* name;
  } cases[] = {{'J', 'F', "Jname-f.dat"},
               {'A', 'M', "Aname-m.dat"},
               {'-', 'M', "-name-m.dat"},
               {'-', 'F', "-name-f.dat"}};
  for (const auto& c : cases) {
    // Left uninitialized, so the comparison also needs list_file_name to write the closing NUL.
    file_name file;
    list_file_name(c.initial, c.sex, file);
    EXPECT_STREQ(c.name, file);
  }
}

TEST_F(NameListTest, FindsAListWhateverTheCaseOfItsStoredName) {
  lists_.write_names("JNAME-F.DAT", {"Jane"});
  file_name file;
  list_file_name('J', 'F', file);
  auto list = open_list(system_, file, lists_.dir());
  ASSERT_NE(nullptr, list);
  EXPECT_EQ("1 'Jane'", trace(*list, "ce"));
}

// Needs a folder that tells letter cases apart; otherwise the three writes would go to one file,
// and the last would be read.
TEST_F(NameListTest, PrefersTheExactName) {
  lists_.write_names("ANAME-M.DAT", {"Upper"});
  lists_.write_names("Aname-m.dat", {"Exact"});
  lists_.write_names("aname-m.dat", {"Lower"});
  EXPECT_EQ("1 'Exact'", trace(*open_list(system_, "Aname-m.dat", lists_.dir()), "ce"));
}

TEST_F(NameListTest, GivesNoneForAListThatCannotBeRead) {
  std::filesystem::create_directory(lists_.path() / "Bname-m.dat");
  std::filesystem::create_directory(lists_.path() / "sub");
  lists_.write_names("sub/Cname-m.dat", {"Carl"});
  EXPECT_EQ(nullptr, open_list(system_, "Aname-m.dat", lists_.dir())) << "missing";
  EXPECT_EQ(nullptr, open_list(system_, "Bname-m.dat", lists_.dir())) << "a directory";
  EXPECT_EQ(nullptr, open_list(system_, "BNAME-M.DAT", lists_.dir())) << "a directory, other case";
  EXPECT_EQ(nullptr, open_list(system_, "sub/Cname-m.dat", lists_.dir()))
      << "not in the folder itself";
  EXPECT_EQ(nullptr, open_list(system_, "", lists_.dir())) << "no name";
}

TEST_F(NameListTest, GivesNoneForAListWithoutReadPermission) {
  // Permission bits do not stop root, so the open below would succeed.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  lists_.write_names("Aname-m.dat", {"Adam"});
  ::chmod((lists_.path() / "Aname-m.dat").c_str(), 0);
  EXPECT_EQ(nullptr, open_list(system_, "Aname-m.dat", lists_.dir()));
}

}  // namespace
}  // namespace zobira
