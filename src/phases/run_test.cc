#include "phases/run.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <optional>
#include <string>

#include "console/character_keys.h"
#include "console/cp437.h"
#include "memory_printer.h"
#include "memory_system.h"
#include "scoped_locale.h"
#include "scripted_terminal.h"

namespace zobira {
namespace {

constexpr char kEndPrompt[] = "Press any key to continue...";
constexpr char kPagePrompt[] = "Press ESC to exit or any key to continue...";
constexpr char kLastLine[] = "Good Luck and thanks......";

// Types `text`, UTF-8, as the keyboard gives its characters in a UTF-8
// locale.
void type_utf8(ScriptedTerminal& terminal, std::string_view text) {
  const ScopedLocale locale("C.UTF-8");
  std::mbstate_t state{};
  wchar_t ch;
  for (size_t at = 0, size; at < text.size(); at += size) {
    size = std::mbrtowc(&ch, text.data() + at, text.size() - at, &state);
    ASSERT_TRUE(size > 0 && size <= text.size() - at) << "not UTF-8: " << text;
    if (const std::optional<Key> key = key_for_character(ch)) terminal.press(*key);
  }
}

// Whether any frame shown had `text` (UTF-8: the glyphs as they show) on one
// of its rows.
bool shown_on(const ScriptedTerminal& terminal, const std::string& text) {
  for (const ScriptedTerminal::Frame& frame : terminal.frames()) {
    for (int y = 1; y <= kRows; ++y) {
      std::string row;
      append_cp437_utf8(row, frame.screen.row_text(y));
      if (row.find(text) != std::string::npos) return true;
    }
  }
  return false;
}

// A whole run on the scripted terminal, with the name lists in a folder of
// its own.
class RunTest : public ::testing::Test {
 protected:
  RunTest() : console(terminal) {
    lists.write_names("Jname-m.dat", {"James", "John"});
    lists.write_names("-name-m.dat", {""});
  }

  // The exit status of a run that gets `keys`.
  int run_with(const std::string& keys) {
    terminal.type(keys);
    outcome = run(console, printer, lists.system(), lists.dir());
    EXPECT_EQ(outcome.status != 0, !outcome.complaint.empty()) << outcome.complaint;
    return outcome.status;
  }

  bool ever_shown(const std::string& text) const { return shown_on(terminal, text); }

  // The closing screen is the last thing shown, and nothing is left to read.
  void expect_closing_screen_last() const {
    EXPECT_EQ(kLastLine, terminal.shown().row_text(20));
    EXPECT_EQ(27, terminal.shown().cursor_x);
    EXPECT_EQ(0u, terminal.keys_left());
  }

  MemoryFolder lists;
  Outcome outcome;
  ScriptedTerminal terminal;
  Console console;
  MemoryPrinter printer;
};

TEST_F(RunTest, ScreenListingToItsEndThenTheClosingScreen) {
  EXPECT_EQ(0, run_with("j\r \rsmith\rm\ry\rs\r"
                        "\r"));
  expect_closing_screen_last();
  EXPECT_TRUE(ever_shown("James  SMITH"));
  EXPECT_TRUE(ever_shown(kEndPrompt));
  EXPECT_EQ("", printer.bytes()) << "a run to the screen prints nothing";
  // 12 s of title, 2.5 s of hand-over, 2 s of farewell.
  EXPECT_EQ(16500, terminal.now_ms());
}

TEST_F(RunTest, EscAtTheFirstPageLeadsStraightToTheClosingScreen) {
  // Twelve one-column lines fill the first page.
  lists.write_names("Jname-m.dat", {"Jack", "Jake", "James", "Jason", "Jay", "Jeff", "Jim", "Joe",
                                    "John", "Jon", "Jose", "Juan", "Jude"});
  EXPECT_EQ(0, run_with("j\r \rsmith\rm\ry\rs\r"
                        "\x1b"));
  expect_closing_screen_last();
  EXPECT_TRUE(ever_shown(kPagePrompt));
  EXPECT_FALSE(ever_shown("Jude"));
  EXPECT_FALSE(ever_shown(kEndPrompt));
}

TEST_F(RunTest, PrinterRunEndsItsStreamWithAFormFeedBeforeTheClosingScreen) {
  EXPECT_EQ(0, run_with("j\r \rsmith\rm\ry\rp\r"
                        "\r"));
  expect_closing_screen_last();
  const std::string& bytes = printer.bytes();
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ("\x0c\x0a", bytes.substr(bytes.size() - 2));
  EXPECT_NE(std::string::npos, bytes.find("John  SMITH"));
}

// A last name keeps every letter typed, upper-cased where code page 437 has
// the capital, on the screen and on paper; a character it cannot show at
// all is refused with the bell as it is typed.
TEST_F(RunTest, LastNamesKeepEveryLetterOnTheScreenAndOnPaper) {
  const struct {
    const char* typed;
    const char* shown;  // the answer as it stands on its row
    const char* name;   // in the summary and the listing
    int bells;
  } cases[] = {
      {"GARCÍA", "GARCíA", "GARCíA", 0},
      {"García", "García", "GARCíA", 0},
      {"MÜLLER-ÑÚÑEZ", "MÜLLER-ÑúÑEZ", "MÜLLER-ÑúÑEZ", 0},
      {"müller-ñúñez", "müller-ñúñez", "MÜLLER-ÑúÑEZ", 0},
      {"ŁUKASZ", "UKASZ", "UKASZ", 1},
  };
  for (const auto& c : cases) {
    ScriptedTerminal typing;
    Console screen(typing);
    MemoryPrinter paper_printer;
    type_utf8(typing, std::string("j\r \r") + c.typed + "\rm\ry\rp\r\r");
    EXPECT_EQ(0, run(screen, paper_printer, lists.system(), lists.dir()).status) << c.typed;
    EXPECT_TRUE(shown_on(typing, std::string("Enter your family's last name: ") + c.shown))
        << c.typed;
    EXPECT_TRUE(
        shown_on(typing, std::string("You have chosen J ") + c.name + " for your boy's name."))
        << c.typed;
    std::string paper;
    append_cp437_utf8(paper, paper_printer.bytes());
    EXPECT_NE(std::string::npos, paper.find(std::string("James  ") + c.name + "  ")) << c.typed;
    EXPECT_NE(std::string::npos, paper.find(std::string("John  ") + c.name + "  ")) << c.typed;
    EXPECT_EQ(c.bells, typing.bells()) << c.typed;
  }
}

// The run goes on to the closing screen, and ends with a line that names the
// lists it could not open and the folder's full path.
TEST_F(RunTest, ListsThatCannotBeOpenedStillReachTheClosingScreenAndAreNamed) {
  const std::string folder = lists.dir();
  const struct {
    const char* keys;
    std::string complaint;
  } cases[] = {
      {"q\r \rsmith\rf\ry\rs\r\r",
       "can't open the name lists 'Qname-f.dat' and '-name-f.dat' in the folder '" + folder + "'"},
      {"j\rq\rsmith\rm\ry\rs\r\r",
       "can't open the name list 'Qname-m.dat' in the folder '" + folder + "'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(1, run_with(c.keys)) << c.keys;
    EXPECT_EQ(c.complaint, outcome.complaint);
    EXPECT_TRUE(outcome.lists_missing) << c.keys;
    expect_closing_screen_last();
  }
  EXPECT_TRUE(ever_shown("Can't open file 1"));
}

// Notes what the run tells it, with the screen as it stands then.
class NotingObserver : public RunObserver {
 public:
  explicit NotingObserver(const ScriptedTerminal& terminal) : terminal_(terminal) {}
  void listing_begins(const choice& answers) override {
    notes += std::string("begins ") + answers.firstinitial + answers.middleinitial + " " +
             answers.lastname + " " + answers.sex + answers.dest + " at " +
             std::to_string(terminal_.now_ms()) + "; ";
  }
  void listing_ended() override {
    notes += "ended at " + std::to_string(terminal_.now_ms()) + " after " +
             terminal_.shown().row_text(terminal_.shown().cursor_y) + "; ";
  }
  std::string notes;

 private:
  const ScriptedTerminal& terminal_;
};

TEST_F(RunTest, AnObserverLearnsTheConfirmedAnswersAndTheListingsEnd) {
  NotingObserver observer(terminal);
  // A start-over first: only the confirmed answers reach the observer.
  terminal.type("k\r \rjones\rf\rn\rj\r \rsmith\rm\ry\rs\r\r");
  EXPECT_EQ(0, run(console, printer, lists.system(), lists.dir(), &observer).status);
  // The listing begins after the title's 12 s and ends after its end
  // prompt, 2.5 s later, before the closing screen's 2 s.
  EXPECT_EQ("begins J- SMITH MS at 12000; ended at 14500 after " + std::string(kEndPrompt) + "; ",
            observer.notes);
  expect_closing_screen_last();
}

TEST_F(RunTest, NoAtTheConfirmationAsksAllFourQuestionsAgain) {
  EXPECT_EQ(0, run_with("k\rb\rjones\rf\rn\r"
                        "j\r \rsmith\rm\ry\rs\r"
                        "\r"));
  expect_closing_screen_last();
  EXPECT_TRUE(ever_shown("John  SMITH")) << "the second answers are the ones listed";
}

}  // namespace
}  // namespace zobira
