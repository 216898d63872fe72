#include "names/narrowing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "memory_printer.h"
#include "memory_system.h"
#include "phases/listing.h"
#include "phases/name_list.h"
#include "popularity_bytes.h"
#include "posix/posix_system.h"
#include "scripted_terminal.h"

// The tables below set a Narrowing's fields by name and leave the rest at
// their defaults, which GCC 12 warns of for members of class type.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace zobira {
namespace {

using Order = Narrowing::Order;
using Trend = Narrowing::Trend;

// The names of `file` in `directory` as the listing reads them through
// `system`: its count, then an entry a read.
std::vector<std::string> listed(System& system, const char* directory, const char* file) {
  std::unique_ptr<name_list> list = open_list(system, file, directory);
  if (!list) return {"(none)"};
  list_text buffer = "";
  const int count = read_count(*list, buffer);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    list_text entry = "";
    read_entry(*list, entry);
    names.emplace_back(entry);
  }
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
  return text;
}

// A boys' list of seven against a table of 2014 to 2024 and a few sounds:
// Adam rose, Al fell, Alexander stayed, Ari had no births for boys in 2024
// and is given to girls too, Abe is new, Aaron fell out of use, Zed is in
// neither.
class NarrowingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string entries =
        entry('M', "Adam", 50, {100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200}) +
        entry('M', "Al", 300, {500, 480, 470, 460, 450, 440, 430, 420, 410, 405, 400}) +
        entry('M', "Alexander", 5,
              {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1020}) +
        entry('M', "Ari", 0, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 0}) +
        entry('M', "Abe", 900, {0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 50}) +
        entry('M', "Aaron", 0, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
        entry('F', "Ari", 700, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 40});
    std::string error;
    popularity_ = *PopularityTable::parse(table(2014, 11, 7, entries), error);
    pronunciations_ = *Pronunciations::parse(
        "ZOBIRA PRONUNCIATIONS 1\nabe EY1 B\nadam AE1 D AH0 M\nal AE1 L\n"
        "alexander AE2 L IH0 G Z AE1 N D ER0\n",
        error);
    facts_ = {&popularity_, &pronunciations_};
  }
  std::vector<std::string> boys() const {
    return {"Adam", "Al", "Alexander", "Ari", "Abe", "Aaron", "Zed"};
  }

  PopularityTable popularity_;
  Pronunciations pronunciations_;
  NameFacts facts_;
};

TEST_F(NarrowingTest, EachSettingKeepsAndOrdersTheNamesOfAList) {
  const struct {
    const char* what;
    Narrowing narrowing;
    const char* kept;
  } cases[] = {
      {"nothing set: the list as it is", {}, "Adam Al Alexander Ari Abe Aaron Zed"},
      {"popular now: births 2015-2024, a name the table lacks last",
       {.order = Order::kNow},
       "Alexander Al Adam Ari Abe Aaron Zed"},
      {"the first 2", {.top = 2}, "Adam Al"},
      {"the first 2 popular now", {.order = Order::kNow, .top = 2}, "Alexander Al"},
      {"3 or 4 letters", {.letters = {3, 4}}, "Adam Ari Abe Zed"},
      {"at most 2 letters, then the first 3", {.top = 3, .letters = {0, 2}}, "Al"},
      {"1 syllable: names without known sounds left out", {.syllables = {1, 1}}, "Al Abe"},
      {"2 syllables or more", {.syllables = {2, 0}}, "Adam Alexander"},
      {"in the top 100", {.rank = {0, 100}}, "Adam Alexander"},
      {"not in the top 100: unranked past every rank", {.rank = {101, 0}}, "Al Ari Abe Aaron"},
      {"ranked 50 to 300", {.rank = {50, 300}}, "Adam Al"},
      {"rising: rose over 5%, or new", {.trend = Trend::kRising}, "Adam Abe"},
      {"falling: fell over 5%", {.trend = Trend::kFalling}, "Al Ari Aaron"},
      {"given to girls at least 30% of the time", {.shared_percent = 30}, "Ari"},
      {"given to girls at least 50% of the time", {.shared_percent = 50}, ""},
      {"the first 1 of the rising, popular now",
       {.order = Order::kNow, .top = 1, .trend = Trend::kRising},
       "Adam"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.kept, joined(narrow(boys(), 'M', c.narrowing, facts_))) << c.what;
  }
  EXPECT_NEAR(100.0 * 85 / 175, other_sex_share(popularity_, "ari", 'M'), 1e-9);
  EXPECT_NEAR(100.0 * 90 / 175, other_sex_share(popularity_, "Ari", 'F'), 1e-9);
  EXPECT_EQ(0, other_sex_share(popularity_, "Adam", 'M'));
}

TEST_F(NarrowingTest, TheListingReadsANarrowedListAsAListFile) {
  MemoryFolder lists;
  lists.write("aNAME-M.dat", "8\r\nAdam\r\nAl\nAlexander\nAri\nAbe\nAaron\nZed\n");
  lists.write("-name-m.dat", "1\n\n");
  lists.write("popularity.dat", "not a list");
  const Narrowing narrowing{.order = Order::kNow, .top = 3};
  NarrowedSystem narrowed(lists.system(), narrowing, facts_);
  EXPECT_EQ((std::vector<std::string>{"Alexander", "Al", "Adam"}),
            listed(narrowed, lists.dir(), "Aname-m.dat"));
  EXPECT_EQ(std::vector<std::string>{""}, listed(narrowed, lists.dir(), "-name-m.dat"));
  std::error_code error;
  EXPECT_TRUE(narrowed.open_file(lists.dir(), "popularity.dat", error)) << "not a list: as it is";
  EXPECT_FALSE(narrowed.open_file(lists.dir(), "Bname-m.dat", error));
  EXPECT_EQ(std::errc::no_such_file_or_directory, error);
  EXPECT_EQ('M', lettered_list_sex("Jname-M.DAT"));
  EXPECT_EQ('F', lettered_list_sex("jname-f.dat"));
  EXPECT_EQ(0, lettered_list_sex("-name-f.dat"));
  EXPECT_EQ(0, lettered_list_sex("Jname-x.dat"));

  // A list that cannot be read whole is told as the listing tells it, with
  // nothing of it listed.
  lists.write_names("Bname-m.dat", {"Ben", "Bill", "Bob"});
  lists.system().fail({MemorySystem::Call::kRead, std::errc::io_error, 6, "Bname-m.dat"});
  ScriptedTerminal terminal;
  Console console(terminal);
  MemoryPrinter printer;
  terminal.type("x");
  const ListFaults faults =
      listing(console, printer, narrowed, {'A', 'B', "SMITH", 'M', 'S'}, lists.dir());
  ASSERT_EQ(1u, faults.unread.size());
  EXPECT_EQ("Bname-m.dat", faults.unread[0].file);
  EXPECT_EQ(0, measure_listing(narrowed, {'A', 'B', "SMITH", 'M', 'S'}, lists.dir()).combinations);
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A list file cut to its first `n` entries within its count: the count line
// at most `n`, then as many lines after it.
std::string cut_list(const std::string& bytes, int n) {
  size_t end = bytes.find('\n');
  const int count = std::min(std::stoi(bytes.substr(0, end)), n);
  for (int i = 0; i < count && end != std::string::npos; ++i) end = bytes.find('\n', end + 1);
  const std::string entries = bytes.substr(bytes.find('\n') + 1, end - bytes.find('\n'));
  return std::to_string(count) + "\n" + entries;
}

// Runs the listing of A and B, boys, to `dest` with keys to turn every page.
struct Listed {
  Listed(System& system, const char* directory, char dest) {
    terminal.type(std::string(40, 'x'));
    listing(console, printer, system, {'A', 'B', "SMITH", 'M', dest}, directory);
  }
  ScriptedTerminal terminal;
  Console console{terminal};
  MemoryPrinter printer;
};

// The listing of the lists' first N entries is the listing of lists that
// hold only those, to the screen (every frame) and to the printer (every
// byte): the narrowing changes which names it is given and nothing else.
TEST(TopListingTest, EqualsTheListingOfListsCutToTheirFirstEntries) {
  const std::string shipped_j = file_bytes("data/Jname-m.dat");
  const std::string shipped_a = file_bytes("data/Aname-m.dat");
  const struct {
    const char* what;
    std::string first, middle;
    int top;
  } cases[] = {
      {"shipped J and A, the most popular name of each", shipped_j, shipped_a, 1},
      {"shipped J and A, the first 20 of each", shipped_j, shipped_a, 20},
      {"shipped J and A, an odd cut", shipped_j, shipped_a, 7},
      {"more than the lists hold: the whole shipped Q and V", file_bytes("data/Qname-m.dat"),
       file_bytes("data/Vname-m.dat"), 999},
      {"middle count above its entries", "2\nAdam\nAlan\n", "6\nBen\nBill\nBob\n", 2},
      {"counts below the cut: the entries within them", "1\nAdam\nAlan\n", "1\nBen\nBill\nBob\n",
       3},
  };
  const NameFacts none;
  for (const auto& c : cases) {
    MemoryFolder whole;
    whole.write("Aname-m.dat", c.first);
    whole.write("Bname-m.dat", c.middle);
    const Narrowing narrowing{.top = c.top};
    NarrowedSystem narrowed(whole.system(), narrowing, none);
    MemoryFolder cut;
    cut.write("Aname-m.dat", cut_list(c.first, c.top));
    cut.write("Bname-m.dat", cut_list(c.middle, c.top));
    for (char dest : {'S', 'P'}) {
      const Listed top(narrowed, whole.dir(), dest);
      const Listed from_cut(cut.system(), cut.dir(), dest);
      EXPECT_EQ(from_cut.printer.bytes(), top.printer.bytes()) << c.what << " " << dest;
      const auto& shown = top.terminal.frames();
      ASSERT_EQ(from_cut.terminal.frames().size(), shown.size()) << c.what << " " << dest;
      for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(from_cut.terminal.frames()[i].time_ms, shown[i].time_ms) << c.what << " " << i;
        EXPECT_TRUE(from_cut.terminal.frames()[i].screen == shown[i].screen) << c.what << " " << i;
      }
    }
  }
}

// What the shipped data tells, read once.
class ShippedNarrowingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    PosixSystem system;
    std::string error;
    popularity_ = new PopularityTable(*read_popularity(system, "data", error));
    pronunciations_ = new Pronunciations(*read_pronunciations(system, "data", error));
  }
  static void TearDownTestSuite() {
    delete popularity_;
    delete pronunciations_;
  }
  NameFacts facts() const { return {popularity_, pronunciations_}; }

  PosixSystem system_;
  static const PopularityTable* popularity_;
  static const Pronunciations* pronunciations_;
};
const PopularityTable* ShippedNarrowingTest::popularity_ = nullptr;
const Pronunciations* ShippedNarrowingTest::pronunciations_ = nullptr;

// J A boys, the 20 most popular of each list over the last ten years, with
// their births from 2015 to 2024 as the SSA counts them.
TEST_F(ShippedNarrowingTest, TheTwentyMostPopularNowOfJAndA) {
  const Narrowing narrowing{.order = Order::kNow, .top = 20};
  NarrowedSystem narrowed(system_, narrowing, facts());
  const struct {
    const char* file;
    std::vector<std::pair<std::string, int64_t>> names;
  } lists[] = {
      {"Jname-m.dat",
       {{"James", 131443},   {"Jacob", 105441},  {"Jackson", 95387}, {"Joseph", 90778},
        {"John", 88338},     {"Jack", 88293},    {"Jayden", 79268},  {"Julian", 78704},
        {"Joshua", 68550},   {"Josiah", 63306},  {"Jaxon", 63299},   {"Jonathan", 53935},
        {"Jeremiah", 50219}, {"Jordan", 45405},  {"Jose", 42931},    {"Jace", 40958},
        {"Jaxson", 39917},   {"Jameson", 38284}, {"Jason", 35108},   {"Juan", 28113}}},
      {"Aname-m.dat",
       {{"Alexander", 107886}, {"Aiden", 94265},   {"Anthony", 78203}, {"Asher", 71135},
        {"Andrew", 68398},     {"Aaron", 56378},   {"Adrian", 55487},  {"Angel", 51119},
        {"Austin", 43281},     {"Adam", 42503},    {"Axel", 41391},    {"Ayden", 31845},
        {"Amir", 29665},       {"Ashton", 27361},  {"August", 27261},  {"Abel", 23279},
        {"Alex", 23121},       {"Antonio", 22987}, {"Adriel", 22346},  {"Alan", 22199}}},
  };
  for (const auto& list : lists) {
    std::vector<std::pair<std::string, int64_t>> got;
    for (const std::string& name : listed(narrowed, "data", list.file)) {
      const NameHistory* entry = popularity_->find(name, 'M');
      got.emplace_back(name, entry ? popularity_->births(*entry, 2015, 2024) : -1);
    }
    EXPECT_EQ(list.names, got) << list.file;
  }
}

// Counts a listing's combinations as it writes them.
struct Tally : ListingObserver {
  void combination_written(const WrittenCombination&) override { ++combinations; }
  long long combinations = 0;
};

// Each setting for J A SMITH, boys: the names it leaves of each list, and
// the combinations, screens and sheets counted before the listing, equal to
// the combinations the listing then writes on the screen.
TEST_F(ShippedNarrowingTest, EachSettingCountsWhatTheListingThenLists) {
  const struct {
    const char* what;
    Narrowing narrowing;
    int first_names, middle_names;
    long long combinations;
    int screens, sheets;
  } cases[] = {
      {"whole lists", {}, 137, 115, 15755, 352, 306},
      {"the 20 most popular now", {.order = Order::kNow, .top = 20}, 20, 20, 400, 9, 8},
      {"3 or 4 letters", {.letters = {3, 4}}, 25, 21, 525, 13, 11},
      {"2 syllables", {.syllables = {2, 2}}, 55, 56, 3080, 67, 60},
      {"1 syllable", {.syllables = {1, 1}}, 20, 2, 40, 1, 1},
      {"in the top 100 of 2024", {.rank = {0, 100}}, 14, 12, 168, 4, 4},
      {"not in the top 100", {.rank = {101, 0}}, 123, 103, 12669, 283, 246},
      {"rising", {.trend = Trend::kRising}, 17, 43, 731, 17, 15},
      {"falling", {.trend = Trend::kFalling}, 109, 67, 7303, 164, 143},
      {"given to girls at least 10% of the time", {.shared_percent = 10}, 11, 10, 110, 3, 3},
      {"rising, 2 syllables, the 10 most popular now",
       {.order = Order::kNow, .top = 10, .syllables = {2, 2}, .trend = Trend::kRising},
       8,
       10,
       80,
       2,
       2},
      {"11 letters or more: no first name", {.letters = {11, 0}}, 0, 0, 0, 0, 0},
  };
  const choice jas = {'J', 'A', "SMITH", 'M', 'S'};
  for (const auto& c : cases) {
    NarrowedSystem narrowed(system_, c.narrowing, facts());
    const NarrowedCount count = count_listing(narrowed, jas, "data");
    EXPECT_EQ(c.first_names, count.first_names) << c.what;
    EXPECT_EQ(c.middle_names, count.middle_names) << c.what;
    EXPECT_EQ(c.combinations, count.extent.combinations) << c.what;
    EXPECT_EQ(c.screens, count.extent.screens) << c.what;
    EXPECT_EQ(c.sheets, count.extent.sheets) << c.what;
    EXPECT_TRUE(count.extent.faults.empty()) << c.what;

    ScriptedTerminal terminal;
    terminal.keep_last_frame_only();
    terminal.type(std::string(static_cast<size_t>(c.screens) + 1, ' '));
    Console console(terminal);
    MemoryPrinter printer;
    Tally tally;
    const ListFaults faults = listing(console, printer, narrowed, jas, "data", &tally);
    EXPECT_EQ(c.combinations, tally.combinations) << c.what;
    EXPECT_TRUE(faults.empty()) << c.what;
  }
}

// A setting that leaves a list empty gives the listing a list of no names:
// it lists nothing, says nothing of a file it cannot open, and ends with its
// end prompt; the count says so first.
TEST_F(ShippedNarrowingTest, ASettingThatLeavesAListEmptyListsNothing) {
  const Narrowing narrowing{.rank = {0, 10}};
  NarrowedSystem narrowed(system_, narrowing, facts());
  const choice qa = {'Q', 'A', "SMITH", 'F', 'S'};
  const NarrowedCount count = count_listing(narrowed, qa, "data");
  EXPECT_EQ(0, count.first_names);
  EXPECT_EQ(2, count.middle_names);  // Ava and Amelia
  EXPECT_EQ(0, count.extent.combinations);
  ScriptedTerminal terminal;
  terminal.type("x");
  Console console(terminal);
  MemoryPrinter printer;
  EXPECT_TRUE(listing(console, printer, narrowed, qa, "data").empty());
  EXPECT_EQ("Press any key to continue...", console.screen().row_text(1));
}

}  // namespace
}  // namespace zobira
