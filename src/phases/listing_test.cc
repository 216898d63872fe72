#include "phases/listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "listing_support.h"
#include "memory_printer.h"
#include "memory_system.h"
#include "posix/posix_system.h"
#include "scripted_terminal.h"

namespace zobira {
namespace {

// The rows of `screen` down to its last row with text.
std::vector<std::string> rows(const Screen& screen) {
  std::vector<std::string> out;
  for (int y = 1; y <= kRows; ++y) out.push_back(screen.row_text(y));
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::vector<std::string> rows_of(std::initializer_list<std::string_view> layouts) {
  std::vector<std::string> out;
  for (std::string_view layout : layouts) out.push_back(screen_row(layout));
  return out;
}

// Middle names Bo1 to Bo`n`, one a line after their count.
std::string middle_names(int n) {
  std::string bytes = std::to_string(n) + "\n";
  for (int i = 1; i <= n; ++i) bytes += "Bo" + std::to_string(i) + "\n";
  return bytes;
}

// The combination of `first` with Bo`k`.
std::string with_bo(std::string_view first, int k) {
  return std::string(first) + " Bo" + std::to_string(k) + " SMITH";
}

// The two-column line of `first` with Bo`k` and Bo`k`+1 as a screen row.
std::string pair_row(std::string_view first, int k) {
  return col(with_bo(first, k)) + with_bo(first, k + 1);
}

// Rows of two-column lines for `first` with Bo`from` on, `lines` of them.
std::vector<std::string> pair_rows(std::string_view first, int from, int lines) {
  std::vector<std::string> out;
  for (int n = 0; n < lines; ++n) out.push_back(pair_row(first, from + 2 * n));
  return out;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

constexpr char kEndPrompt[] = "Press any key to continue...";
constexpr char kPagePrompt[] = "Press ESC to exit or any key to continue...";

// Everything one listing needs: its lists, printer, terminal and console,
// the console cleared in light grey on blue as the listing finds it.
struct World {
  World() {
    console.textattr(kNormalAttr);
    console.clrscr();
    // How many printer bytes had been written whenever a key is read.
    terminal.on_key_read([this] { printed_at_key.push_back(printer.bytes().size()); });
  }
  // Runs the listing for `answers` with `keys` typed beforehand.
  void list(const choice& answers, std::string_view keys = "x") {
    terminal.type(keys);
    missing = listing(console, printer, lists.system(), answers, lists.dir()).missing;
    if (answers.dest == 'S') {
      EXPECT_EQ("", printer.bytes()) << "a printer byte in a screen run";
    }
  }
  // The screen as shown at the n-th key read (1 for the first).
  const Screen& at_key(size_t n) const { return terminal.frames().at(n).screen; }

  MemoryFolder lists;
  MemoryPrinter printer;
  ScriptedTerminal terminal;
  Console console{terminal};
  std::vector<size_t> printed_at_key;
  std::vector<std::string> missing;  // what the last listing could not open
};

choice answers(char dest, char middle = 'B') { return {'A', middle, "SMITH", 'M', dest}; }

class ListingTest : public ::testing::Test, protected World {
 protected:
  // Two small lists: Adam and Alan, Ben, Bill and Bob.
  void write_small_lists() {
    lists.write_names("Aname-m.dat", {"Adam", "Alan"});
    lists.write_names("Bname-m.dat", {"Ben", "Bill", "Bob"});
  }
  void run(char dest, std::string_view keys = "x") { list(answers(dest), keys); }
};

TEST_F(ListingTest, WorkedExampleOnTheScreen) {
  write_small_lists();
  console.gotoxy(12, 24);  // where the dialog leaves the cursor
  run('S');

  const ScriptedTerminal::Frame& hand_over = terminal.frames().at(0);
  EXPECT_EQ(0, hand_over.time_ms);
  EXPECT_EQ("Now the fun starts! Let's see what names you have to choose from.",
            hand_over.screen.row_text(24));
  EXPECT_EQ("", hand_over.screen.row_text(25));
  EXPECT_EQ(2500, terminal.frames().at(1).time_ms);

  // LC is 1, 3, 4 and 6 after the four lines: the rows they fill.
  EXPECT_EQ(rows_of({"Adam Ben SMITH|Adam Bill SMITH", "Adam Bob SMITH", "",
                     "Alan Ben SMITH|Alan Bill SMITH", "Alan Bob SMITH", "", kEndPrompt}),
            rows(console.screen()));
  const Screen& screen = console.screen();
  EXPECT_EQ(col("Adam Ben SMITH") + col("Adam Bill SMITH") + "  ", screen.row_bytes(1));
  for (int x = 1; x <= kColumns; ++x) EXPECT_EQ(kNormalAttr, screen.at(x, 1).attr) << x;
  EXPECT_EQ(0u, terminal.keys_left());
}

// Control codes in a last name show as their glyphs in both columns: no
// line feed splits a row and no bell moves the right column; the printer
// gets the bytes as they are.
TEST_F(ListingTest, ControlCodesInALastNameKeepTheColumnsWhole) {
  write_small_lists();
  const choice typed = {'A', 'B', "BE\a\aL\nL", 'M', 'S'};
  list(typed, "x");
  EXPECT_EQ(
      rows_of({"Adam Ben BE\a\aL\nL|Adam Bill BE\a\aL\nL", "Adam Bob BE\a\aL\nL", "",
               "Alan Ben BE\a\aL\nL|Alan Bill BE\a\aL\nL", "Alan Bob BE\a\aL\nL", "", kEndPrompt}),
      rows(console.screen()));
  EXPECT_EQ(0, terminal.bells());
}

TEST_F(ListingTest, WorkedExampleOnThePrinter) {
  write_small_lists();
  run('P');
  EXPECT_EQ(printed_line("Adam Ben SMITH|Adam Bill SMITH") + printed_line("Adam Bob SMITH") +
                printed_line("Alan Ben SMITH|Alan Bill SMITH") + printed_line("Alan Bob SMITH") +
                "\f\n",
            printer.bytes());
  EXPECT_EQ(rows_of({kEndPrompt}), rows(console.screen()));
  // Every line went out before the key; the last page end after it.
  EXPECT_EQ(std::vector<size_t>{printer.bytes().size() - 2}, printed_at_key);
}

// The printer learns the job's title before the hand-over, and that the job
// is complete after the last line, before the end prompt waits; a screen
// listing tells it neither.
TEST_F(ListingTest, TheJobIsTitledAfterTheChoiceAndCompleteBeforeTheEndPrompt) {
  const struct {
    choice answers;
    const char* title;
  } cases[] = {
      {{'A', 'B', "SMITH", 'M', 'P'}, "Zobira A B SMITH boys"},
      {{'A', dash, "M\x9aLLER", 'F', 'P'}, "Zobira A M\x9aLLER girls"},
      {{'A', 'B', "SMITH", 'M', 'S'}, ""},
  };
  for (const auto& c : cases) {
    World w;
    w.lists.write_names("Aname-m.dat", {"Adam", "Alan"});
    w.lists.write_names("Bname-m.dat", {"Ben", "Bill", "Bob"});
    w.list(c.answers);
    EXPECT_EQ(c.title, w.printer.title());
    if (c.answers.dest == 'P') {
      EXPECT_EQ(w.printed_at_key, w.printer.complete_at()) << c.title;
    } else {
      EXPECT_EQ(std::vector<size_t>{}, w.printer.complete_at());
    }
  }
}

// What stands in the way of the printer is told above the end prompt, after
// "Can't open printer" when it does not take the job.
TEST_F(ListingTest, APrinterProblemIsToldWithTheReason) {
  const struct {
    bool takes_job;
    const char* problem;
    std::vector<std::string> rows;
  } cases[] = {
      {false, "printer PDF is not accepting jobs",
       rows_of({"Can't open printer", "printer PDF is not accepting jobs", kEndPrompt})},
      {true, "printer PDF is paused", rows_of({"printer PDF is paused", kEndPrompt})},
  };
  for (const auto& c : cases) {
    World w;
    w.lists.write_names("Aname-m.dat", {"Adam", "Alan"});
    w.lists.write_names("Bname-m.dat", {"Ben", "Bill", "Bob"});
    w.printer.answer({c.takes_job, c.problem});
    w.list(answers('P'));
    EXPECT_EQ(c.rows, rows(w.console.screen())) << c.problem;
    EXPECT_EQ(1, w.printer.opened());
  }
}

// How the counts and the comparison of columns act, on the screen.
TEST_F(ListingTest, ListsWhatTheCountsSay) {
  const struct {
    const char* what;
    std::string first, middle;
    char middle_initial;
    std::vector<std::string> screen;
  } cases[] = {
      {"even count: no empty rows", "2\nAdam\nAlan\n", "4\nBen\nBill\nBob\nBurt\n", 'B',
       rows_of({"Adam Ben SMITH|Adam Bill SMITH", "Adam Bob SMITH|Adam Burt SMITH",
                "Alan Ben SMITH|Alan Bill SMITH", "Alan Bob SMITH|Alan Burt SMITH", kEndPrompt})},
      {"odd middle count smaller than the entries: the next entry on the right", "1\nAdam\n",
       "1\nBen\nBill\nBob\n", 'B', rows_of({"Adam Ben SMITH|Adam Bill SMITH", kEndPrompt})},
      {"even middle count smaller than the entries", "1\nAdam\n", "2\nBen\nBill\nBob\n", 'B',
       rows_of({"Adam Ben SMITH|Adam Bill SMITH", kEndPrompt})},
      {"middle count larger: the last combination again", "1\nAdam\n", "6\nBen\nBill\nBob\n", 'B',
       rows_of({"Adam Ben SMITH|Adam Bill SMITH", "Adam Bob SMITH", "", "Adam Bob SMITH", "",
                kEndPrompt})},
      {"first count larger: the last block again", "3\nAdam\nAlan\n", "2\nBen\nBill\n", 'B',
       rows_of({"Adam Ben SMITH|Adam Bill SMITH", "Alan Ben SMITH|Alan Bill SMITH",
                "Alan Ben SMITH|Alan Bill SMITH", kEndPrompt})},
      {"first count smaller", "1\nAdam\nAlan\n", "2\nBen\nBill\n", 'B',
       rows_of({"Adam Ben SMITH|Adam Bill SMITH", kEndPrompt})},
      {"negative middle count", "1\nAdam\n", "-2\nBen\nBill\n", 'B', rows_of({kEndPrompt})},
      {"negative first count", "-1\nAdam\n", "2\nBen\nBill\n", 'B', rows_of({kEndPrompt})},
      {"names equal but for case, left and right: right left out", "1\nAdam\n", "2\nAnn\nANN\n",
       'B', rows_of({"Adam Ann SMITH", "", kEndPrompt})},
      {"equal names in other places: both listed", "1\nAdam\n", "4\nBen\nAnn\nann\nBob\n", 'B',
       rows_of({"Adam Ben SMITH|Adam Ann SMITH", "Adam ann SMITH|Adam Bob SMITH", kEndPrompt})},
      {"same initial for first and middle name", "2\nAdam\nAlan\n", "", 'A',
       rows_of({"Adam Adam SMITH|Adam Alan SMITH", "Alan Adam SMITH|Alan Alan SMITH", kEndPrompt})},
      {"last line without line end, on the right", "1\nAdam\n", "2\nBen\nBill", 'B',
       rows_of({"Adam Ben SMITH|Adam Bill SMITH", kEndPrompt})},
      {"39 characters exactly, and one cut inside the last name", "1\nAbcdefghijklmnopqr\n",
       "2\nBcdefghijklmno\nBcdefghijklmnopqr\n", 'B',
       rows_of({"Abcdefghijklmnopqr Bcdefghijklmno SMITH|Abcdefghijklmnopqr Bcdefghijklmnopqr SM",
                kEndPrompt})},
      {"entries of 19 characters: the column is still 39", "1\nAbcdefghijklmnopqrs\n",
       "1\nBcdefghijklmnopqrst\n", 'B',
       rows_of({"Abcdefghijklmnopqrs Bcdefghijklmnopqrst|Abcdefghijklmnopqrs  SMITH", kEndPrompt})},
  };
  for (const auto& c : cases) {
    World w;
    w.lists.write("Aname-m.dat", c.first);
    if (!c.middle.empty()) w.lists.write("Bname-m.dat", c.middle);
    w.list(answers('S', c.middle_initial));
    EXPECT_EQ(c.screen, rows(w.console.screen())) << c.what;
  }
}

class ScreenPagesTest : public ListingTest {
 protected:
  // One first name, Al, with Bo1 to Bo`n`.
  void write_lists(int n) {
    lists.write_names("Aname-m.dat", {"Al"});
    lists.write("Bname-m.dat", middle_names(n));
  }
  static constexpr uint8_t kPromptAttr = 0x1E;  // yellow on blue
};

TEST_F(ScreenPagesTest, FirstPageFromRow1LaterPagesFromRow2) {
  write_lists(94);  // 47 lines
  run('S', "abc");
  EXPECT_EQ(pair_rows("Al", 1, 23) + rows_of({kPagePrompt}), rows(at_key(1)));
  EXPECT_EQ(rows_of({""}) + pair_rows("Al", 47, 23) + rows_of({kPagePrompt}), rows(at_key(2)));
  EXPECT_EQ(rows_of({"", pair_row("Al", 93), kEndPrompt}), rows(console.screen()));
  const Screen& first = at_key(1);
  EXPECT_EQ(kPromptAttr, first.at(1, 24).attr);
  EXPECT_EQ(kPromptAttr, first.at(43, 24).attr);
  EXPECT_EQ(kNormalAttr, first.at(1, 23).attr);
  EXPECT_EQ(kNormalAttr, console.screen().at(1, 3).attr) << "the end prompt";
}

TEST_F(ScreenPagesTest, ALastLineThatEndsAPageLeavesTheEndPromptAloneOnRow2) {
  write_lists(46);  // 23 lines
  run('S', "ab");
  EXPECT_EQ(pair_rows("Al", 1, 23) + rows_of({kPagePrompt}), rows(at_key(1)));
  EXPECT_EQ(rows_of({"", kEndPrompt}), rows(console.screen()));
}

TEST_F(ScreenPagesTest, AOneColumnLineFrom22To24PutsThePromptOnRow25) {
  write_lists(45);  // 22 lines of two columns, then Bo45 alone
  run('S', "ab");
  const auto page = pair_rows("Al", 1, 22) + rows_of({with_bo("Al", 45), "", kPagePrompt});
  EXPECT_EQ(page, rows(at_key(1)));
  EXPECT_EQ(rows_of({"", kEndPrompt}), rows(console.screen()));
}

TEST_F(ScreenPagesTest, OnALaterPageAOneColumnLineFrom22To24Scrolls) {
  write_lists(91);  // a page of 23 lines, then 22 lines and Bo91 alone
  run('S', "abc");
  // Row 1 held nothing; the prompt's line feed scrolled the page up a row.
  const auto page = pair_rows("Al", 47, 22) + rows_of({with_bo("Al", 91), "", kPagePrompt});
  EXPECT_EQ(page, rows(at_key(2)));
}

TEST_F(ScreenPagesTest, EscEndsTheListingAtOnce) {
  const struct {
    const char* what;
    std::vector<Key> keys;
    size_t keys_read;
  } cases[] = {
      {"ESC at the first prompt", {{27, 0}}, 1},
      {"ESC at a later prompt", {{'a', 0}, {27, 0}}, 2},
      {"extended key whose second code is 27", {{0, 27}}, 1},
      {"other extended keys turn the page", {{0, scan::kF1}, {0, scan::kDown}, {27, 0}}, 3},
  };
  for (const auto& c : cases) {
    World w;
    w.lists.write_names("Aname-m.dat", {"Al"});
    w.lists.write("Bname-m.dat", middle_names(200));
    for (const Key& key : c.keys) w.terminal.press(key);
    w.list(answers('S'), "x");  // the x must stay unread
    EXPECT_EQ(1u, w.terminal.keys_left()) << c.what;
    EXPECT_EQ(c.keys_read + 1, w.terminal.frames().size()) << c.what;
    const Screen& screen = w.console.screen();
    EXPECT_EQ(kPagePrompt, screen.row_text(c.keys_read == 1 ? 24 : 25)) << c.what;
    for (int y = 1; y <= kRows; ++y) EXPECT_NE(kEndPrompt, screen.row_text(y)) << c.what;
  }
}

// The printer bytes of every line of `first` names with Bo1 to Bo`n`, with
// a page end after every 26th text row and the last page end.
std::string printed_pairs(std::initializer_list<std::string_view> first, int n) {
  std::vector<std::string> lines;
  for (std::string_view name : first) {
    for (int k = 1; k <= n; k += 2) lines.push_back(with_bo(name, k) + "|" + with_bo(name, k + 1));
  }
  return printed_listing(lines);
}

TEST_F(ListingTest, PrinterPagesOf26TextRowsRunOnAcrossFirstNames) {
  lists.write_names("Aname-m.dat", {"Amy", "Ann", "Ava"});
  lists.write("Bname-m.dat", middle_names(20));  // 30 lines: page end in Ava's
  run('P');
  EXPECT_EQ(printed_pairs({"Amy", "Ann", "Ava"}, 20), printer.bytes());
  const size_t page_end = printer.bytes().find('\f');
  EXPECT_EQ(26 * (78 + 4) - 2, page_end);
  const std::string around = col("Ava Bo12 SMITH") + "\n\r\f\n\n\r" + col("Ava Bo13 SMITH");
  EXPECT_EQ(around, printer.bytes().substr(page_end - 41, around.size()));
}

TEST_F(ListingTest, AFullLastPageEndsWithTwoFormFeeds) {
  lists.write_names("Aname-m.dat", {"Amy", "Ann"});
  lists.write("Bname-m.dat", middle_names(26));  // 26 lines
  run('P');
  EXPECT_EQ(printed_pairs({"Amy", "Ann"}, 26), printer.bytes());
  EXPECT_TRUE(printer.bytes().ends_with("\n\r\f\n\n\r\f\n"));
}

// A long print job (some 100 KB) comes out whole and in order, and all of it
// but the last page end is with the printer before the end prompt waits.
TEST_F(ListingTest, ALongPrintIsWithThePrinterBeforeTheEndPrompt) {
  const std::initializer_list<std::string_view> first = {"Abe", "Ada", "Alf",  "Amy", "Ann", "Art",
                                                         "Asa", "Ava", "Axel", "Aya", "Azu", "Al"};
  lists.write_names("Aname-m.dat", first);
  lists.write("Bname-m.dat", middle_names(200));
  run('P');
  EXPECT_EQ(printed_pairs(first, 200), printer.bytes());
  EXPECT_EQ(std::vector<size_t>{printer.bytes().size() - 2}, printed_at_key);
}

// The printer's lines for lists that end or compare in particular ways.
TEST_F(ListingTest, PrintsEveryEntryTheScreenShows) {
  const struct {
    const char* what;
    std::string first, middle;
    std::string bytes;
  } cases[] = {
      {"last line without line end, on the right", "1\nAdam\n", "2\nBen\nBill",
       printed_line("Adam Ben SMITH|Adam Bill SMITH") + "\f\n"},
      {"last line without line end, on the left", "1\nAdam\n", "3\nBen\nBill\nBob",
       printed_line("Adam Ben SMITH|Adam Bill SMITH") + printed_line("Adam Bob SMITH") + "\f\n"},
      {"middle count larger than the entries", "1\nAdam\n", "4\nBen\nBill\nBob\n",
       printed_line("Adam Ben SMITH|Adam Bill SMITH") + printed_line("Adam Bob SMITH") + "\f\n"},
      {"names equal but for case, left and right", "1\nAdam\n", "2\nAnn\nANN\n",
       printed_line("Adam Ann SMITH") + "\f\n"},
      {"no combinations: a first-name count of 0", "0\nAdam\n", "2\nBen\nBill\n", "\f\n"},
  };
  for (const auto& c : cases) {
    World w;
    w.lists.write("Aname-m.dat", c.first);
    w.lists.write("Bname-m.dat", c.middle);
    w.list(answers('P'));
    EXPECT_EQ(c.bytes, w.printer.bytes()) << c.what;
    EXPECT_EQ(rows_of({kEndPrompt}), rows(w.console.screen())) << c.what;
  }
}

TEST_F(ListingTest, AListThatCannotBeOpenedIsReportedAndTheListingEnds) {
  const struct {
    const char* what;
    bool first, middle;
    char dest;
    std::vector<std::string> screen;
    std::string bytes;
  } cases[] = {
      {"middle list, screen", true, false, 'S', {"Can't open file 2", "", kEndPrompt}, ""},
      {"middle list, printer", true, false, 'P', {"Can't open file 2", kEndPrompt}, "\n\r\f\n"},
      {"first list, screen", false, true, 'S', {"Can't open file 1", kEndPrompt}, ""},
      {"first list, printer", false, true, 'P', {"Can't open file 1", kEndPrompt}, "\f\n"},
      {"both, screen",
       false,
       false,
       'S',
       {"Can't open file 1", "Can't open file 2", "", kEndPrompt},
       ""},
  };
  for (const auto& c : cases) {
    World w;
    if (c.first) w.lists.write_names("Aname-m.dat", {"Adam"});
    if (c.middle) w.lists.write_names("Bname-m.dat", {"Ben"});
    w.list(answers(c.dest));
    EXPECT_EQ(c.screen, rows(w.console.screen())) << c.what;
    std::vector<std::string> missing;
    if (!c.first) missing.push_back("Aname-m.dat");
    if (!c.middle) missing.push_back("Bname-m.dat");
    EXPECT_EQ(missing, w.missing) << c.what;
    EXPECT_EQ(c.bytes, w.printer.bytes()) << c.what;
    EXPECT_EQ(std::vector<size_t>{c.dest == 'P' ? c.bytes.size() - 2 : 0}, w.printed_at_key)
        << c.what << ": the last page end after the key";
    EXPECT_EQ(kNormalAttr, w.console.screen().at(1, 1).attr) << c.what;
  }
}

// Keeps what a listing tells: every combination in order, and the ones it
// says the current page holds where it says they stand, moved up with the
// screen.
struct PageModel : ListingObserver {
  struct Placed {
    int row, column;
    std::string shown;
  };
  void page_begins(int page) override {
    EXPECT_EQ(static_cast<int>(pages.size()) + 1, page);
    pages.push_back(page);
    on_page.clear();
  }
  void combination_written(const WrittenCombination& c) override {
    EXPECT_EQ(pages.size(), static_cast<size_t>(c.page));
    std::string full = std::string(c.first) + " " + c.middle + " " + c.lastname;
    full.resize(std::min(full.size(), static_cast<size_t>(c.width)));
    EXPECT_EQ(full.substr(0, full.find_last_not_of(' ') + 1), c.shown);
    written.emplace_back(c.shown);
    on_page.push_back({c.row, c.column, std::string(c.shown)});
  }
  void screen_scrolled() override {
    std::vector<Placed> kept;
    for (Placed p : on_page) {
      if (--p.row >= 1) kept.push_back(p);
    }
    on_page = kept;
  }
  // Row `y` as the told combinations alone would draw it.
  std::string row(int y) const {
    std::string text(kColumns, ' ');
    for (const Placed& p : on_page) {
      if (p.row == y) text.replace(p.column - 1, p.shown.size(), p.shown);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::vector<int> pages;
  std::vector<std::string> written;
  std::vector<Placed> on_page;
};

// A list file of `names`, one a line after their count.
std::string list_bytes(const std::vector<std::string>& names) {
  std::string bytes = std::to_string(names.size()) + "\n";
  for (const std::string& name : names) bytes += name + "\n";
  return bytes;
}

// The combinations of `first` with Bo1 to Bo`n`.
std::vector<std::string> all_with_bo(std::string_view first, int n) {
  std::vector<std::string> out;
  for (int k = 1; k <= n; ++k) out.push_back(with_bo(first, k));
  return out;
}

// At every page's prompt the combinations the observer was told of are
// exactly those the screen shows, where it shows them; over the whole
// listing they are every combination of the lists but a repeated right
// column, cut as the column cuts them.
TEST_F(ListingTest, TheObserverHearsEachCombinationOfEachScreenPage) {
  const struct {
    const char* what;
    std::vector<std::string> first, middle;
    std::string keys;
    std::vector<std::string> written;
    size_t pages;
  } cases[] = {
      {"a repeat and a name the column cuts",
       {"Adam", "Maximilianchristoph"},
       {"Ann", "ANN", "Bartholomewjones", "Bo"},
       "x",
       {"Adam Ann SMITH", "Adam Bartholomewjones SMITH", "Adam Bo SMITH",
        "Maximilianchristoph Ann SMITH", "Maximilianchristoph Bartholomewjones SM",
        "Maximilianchristoph Bo SMITH"},
       1},
      {"full pages, a later one from row 2", {"Al"}, {}, "abc", all_with_bo("Al", 94), 3},
      {"a later page that scrolls at its prompt", {"Al"}, {}, "abc", all_with_bo("Al", 91), 3},
  };
  for (const auto& c : cases) {
    World w;
    PageModel model;
    w.lists.write("Aname-m.dat", list_bytes(c.first));
    w.lists.write("Bname-m.dat", c.middle.empty() ? middle_names(static_cast<int>(c.written.size()))
                                                  : list_bytes(c.middle));
    size_t prompts = 0;
    w.terminal.on_key_read([&] {
      ++prompts;
      const Screen& screen = w.console.screen();
      for (int y = 1; y <= kRows; ++y) {
        const std::string told = model.row(y);
        if (!told.empty() || screen.row_text(y).rfind("Press ", 0) != 0) {
          EXPECT_EQ(screen.row_text(y), told) << c.what << ", page " << prompts << ", row " << y;
        }
      }
    });
    w.terminal.type(c.keys);
    listing(w.console, w.printer, w.lists.system(), answers('S'), w.lists.dir(), &model);
    EXPECT_EQ(c.written, model.written) << c.what;
    EXPECT_EQ(c.pages, model.pages.size()) << c.what;
    EXPECT_EQ(c.pages, prompts) << c.what;
  }
}

// On paper each combination stands at the line and column of its sheet
// that it was told at.
TEST_F(ListingTest, TheObserverHearsWhereEachCombinationStandsOnPaper) {
  lists.write_names("Aname-m.dat", {"Al", "Bea"});
  lists.write("Bname-m.dat", middle_names(31));  // 16 lines each: two sheets
  struct Noted : PageModel {
    void combination_written(const WrittenCombination& c) override {
      PageModel::combination_written(c);
      at.push_back({c.page, c.row, c.column});
    }
    std::vector<std::array<int, 3>> at;
  } model;
  terminal.type("x");
  listing(console, printer, lists.system(), answers('P'), lists.dir(), &model);
  std::vector<std::string> printed;
  std::vector<std::array<int, 3>> at;
  std::vector<std::vector<std::string>> sheets(1);
  for (std::string_view rest = printer.bytes(); !rest.empty();) {
    const size_t end = rest.find_first_of("\n\f");
    ASSERT_NE(std::string_view::npos, end);
    if (rest[end] == '\f') {
      if (end > 0) sheets.back().emplace_back(rest.substr(0, end));
      sheets.emplace_back();
      rest.remove_prefix(end + 2);  // "\f\n"
    } else {
      sheets.back().emplace_back(rest.substr(0, end));
      rest.remove_prefix(end + 2);  // "\n\r"
    }
  }
  for (size_t page = 0; page < sheets.size(); ++page) {
    for (size_t line = 0; line < sheets[page].size(); ++line) {
      const std::string& text = sheets[page][line];
      for (size_t from = 0; from < text.size(); from += 39) {
        std::string shown = text.substr(from, 39);
        printed.push_back(shown.substr(0, shown.find_last_not_of(' ') + 1));
        at.push_back(
            {static_cast<int>(page) + 1, static_cast<int>(line) + 1, static_cast<int>(from) + 1});
      }
    }
  }
  EXPECT_EQ(all_with_bo("Al", 31) + all_with_bo("Bea", 31), model.written);
  EXPECT_EQ(printed, model.written);
  EXPECT_EQ(at, model.at);
  EXPECT_EQ((std::vector<int>{1, 2}), model.pages);
}

// The observer hears that the listing is complete before the end prompt
// reads its key, on the screen and on paper, and never after ESC.
TEST_F(ListingTest, TheObserverHearsTheListingIsCompleteBeforeTheEndPrompt) {
  const struct {
    const char* what;
    char dest;
    std::string keys;
    std::vector<int> told_at_keys;  // how often it was told, at each key read
  } cases[] = {
      {"three screen pages", 'S', "abc", {0, 0, 1}},
      {"ESC at the second page", 'S', "a\x1b", {0, 0}},
      {"the printer", 'P', "x", {1}},
  };
  for (const auto& c : cases) {
    World w;
    struct Told : ListingObserver {
      void listing_complete() override { ++complete; }
      int complete = 0;
    } told;
    w.lists.write_names("Aname-m.dat", {"Al"});
    w.lists.write("Bname-m.dat", middle_names(94));
    std::vector<int> at_keys;
    w.terminal.on_key_read([&] { at_keys.push_back(told.complete); });
    w.terminal.type(c.keys);
    listing(w.console, w.printer, w.lists.system(), answers(c.dest), w.lists.dir(), &told);
    EXPECT_EQ(c.told_at_keys, at_keys) << c.what;
    EXPECT_EQ(c.told_at_keys.back(), told.complete) << c.what;
  }
}

// The shipped lists: boys' J with no middle name.
TEST_F(ListingTest, ListsTheShippedNamesWithTheLastNameAlone) {
  const choice boys_j = {'J', dash, "SMITH", 'M', 'S'};
  terminal.press("Esc");
  PosixSystem system;
  listing(console, printer, system, boys_j, "data");
  const std::vector<std::string> page = rows(console.screen());
  ASSERT_EQ(25u, page.size());
  EXPECT_EQ("Joshua  SMITH", page[0]);
  EXPECT_EQ("", page[1]);
  EXPECT_EQ("James  SMITH", page[2]);
  EXPECT_EQ("John  SMITH", page[4]);
  EXPECT_EQ(kPagePrompt, page[24]);
}

}  // namespace
}  // namespace zobira
