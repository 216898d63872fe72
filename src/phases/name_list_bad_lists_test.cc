// The listing on list files that are damaged, strange or not files at all,
// each in the place of the middle-name list and of the first-name list: it
// lists what the list reader makes of them, or reports the list that cannot be
// opened, and always ends with its end-of-listing prompt.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "listing_support.h"
#include "memory_printer.h"
#include "phases/listing.h"
#include "posix/posix_system.h"
#include "scripted_terminal.h"
#include "test_folder.h"

namespace zobira {
namespace {

namespace fs = std::filesystem;

constexpr char kFirstFile[] = "Aname-m.dat";
constexpr char kMiddleFile[] = "Bname-m.dat";
constexpr char kFirstList[] = "1\nAdam\n";        // beside a bad middle-name list
constexpr char kMiddleList[] = "2\nBen\nBill\n";  // beside a bad first-name list
constexpr char kEndPrompt[] = "Press any key to continue...";

std::vector<std::string> times(int n, const std::string& line) { return {size_t(n), line}; }

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What a listing is expected to do with one bad list in one place: list
// `lines`, or report that the list cannot be opened. For bytes that follow
// no rule worth spelling out, `any_lines` asks only for the shape of the
// printer's lines.
struct Outcome {
  std::vector<std::string> lines;
  bool opens = true;
  bool any_lines = false;
};

// One listing of the lists in `lists` to `dest`, with keys enough to turn
// every page; gives what differs from `want`, or "" when nothing does.
std::string listing_fault(const TestFolder& lists, char dest, bool bad_is_middle,
                          const Outcome& want) {
  ScriptedTerminal terminal;
  terminal.keep_last_frame_only();
  terminal.type(std::string(200, 'x'));
  Console console(terminal);
  console.textattr(kNormalAttr);
  console.clrscr();
  MemoryPrinter printer;
  PosixSystem system;
  const choice answers = {'A', 'B', "SMITH", 'M', dest};
  try {
    listing(console, printer, system, answers, lists.dir());
  } catch (const ScriptExhausted&) {
    return "the listing asked for more keys than it has pages";
  }
  const Screen& screen = console.screen();
  const char* message = bad_is_middle ? "Can't open file 2" : "Can't open file 1";
  if (!want.opens && screen.row_text(1) != message) return "no \"" + std::string(message) + "\"";
  if (screen.row_text(screen.cursor_y) != kEndPrompt) return "no end-of-listing prompt";
  if (dest == 'S') return printer.bytes().empty() ? "" : "a printer byte in a screen listing";
  std::string fault = printed_lines_fault(printer.bytes());
  if (!fault.empty()) return fault;
  if (want.any_lines) return printer.bytes().ends_with("\f\n") ? "" : "no last page end";
  const std::string bytes = !want.opens && bad_is_middle ? "\n\r\f\n" : printed_listing(want.lines);
  return printer.bytes() == bytes ? "" : "printed other lines";
}

// Runs `check` in a child process that has given up root for nobody, every
// group of root's among them (a login shell's root is in several), so that
// file permissions hold; gives its result.
std::string as_nobody(const std::function<std::string()>& check) {
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return "no user nobody";
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    std::string result = "could not become nobody";
    if (::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
        ::setuid(nobody->pw_uid) == 0) {
      result = check();
    }
    (void)!::write(fds[1], result.data(), result.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string result;
  char chunk[256];
  for (ssize_t got; (got = ::read(fds[0], chunk, sizeof chunk)) > 0;) result.append(chunk, got);
  ::close(fds[0]);
  ::waitpid(child, nullptr, 0);
  return result;
}

// Bytes that are nothing like a list, the same every run.
std::string garbage() {
  std::string bytes;
  uint32_t state = 12345;
  for (int i = 0; i < 4096; ++i) {
    state = state * 1103515245 + 12345;
    bytes += static_cast<char>(state >> 24);
  }
  return bytes;
}

using Make =
    std::function<void(const TestFolder&, const std::string& file, const std::string& other)>;

Make bytes(const std::string& content) {
  return [content](const TestFolder& lists, const std::string& file, const std::string&) {
    lists.write(file, content);
  };
}

Make symlink_to(const std::string& target) {
  return [target](const TestFolder& lists, const std::string& file, const std::string& other) {
    fs::create_symlink(target.empty() ? other : target, lists.path() / file);
  };
}

TEST(BadListsTest, EveryBadListInEveryPlaceEndsTheListingNormally) {
  const std::string x19(19, 'x');
  struct Case {
    const char* what;
    Make make;
    Outcome as_middle, as_first;
    bool unreadable = false;  // permissions taken away; checked as nobody
  } cases[] = {
      {"empty", bytes(""), {}, {}},
      {"one byte, a count without line end",
       bytes("7"),
       {times(4, "Adam  SMITH")},
       {times(7, " Ben SMITH| Bill SMITH")}},
      {"only CRs", bytes("\r\r\r\r"), {}, {}},
      {"only Ctrl-Z", bytes("\x1a\x1a"), {}, {}},
      {"binary garbage", bytes(garbage()), {{}, true, true}, {{}, true, true}},
      {"binary garbage after a count",
       bytes("9\n" + garbage()),
       {{}, true, true},
       {{}, true, true}},
      {"a 10 MB line with no line end",
       bytes("3\n" + std::string(10 << 20, 'x')),
       {times(2, "Adam " + x19 + " SMITH")},
       {times(3, x19 + " Ben SMITH|" + x19 + " Bill SMITH")}},
      {"count 999 with 3 entries",
       bytes("999\nAnn\nBen\nCid\n"),
       {std::vector<std::string>{"Adam Ann SMITH|Adam Ben SMITH"} + times(499, "Adam Cid SMITH")},
       {std::vector<std::string>{"Ann Ben SMITH|Ann Bill SMITH", "Ben Ben SMITH|Ben Bill SMITH"} +
        times(997, "Cid Ben SMITH|Cid Bill SMITH")}},
      {"count -0", bytes("-0\nAnn\n"), {}, {}},
      {"count +", bytes("+\nAnn\n"), {}, {}},
      {"count '  12abc': 12, and abc the first entry",
       bytes("  12abc\nAnn\n"),
       {std::vector<std::string>{"Adam abc SMITH|Adam Ann SMITH"} + times(5, "Adam Ann SMITH")},
       {std::vector<std::string>{"abc Ben SMITH|abc Bill SMITH"} +
        times(11, "Ann Ben SMITH|Ann Bill SMITH")}},
      {"a directory",
       [](const TestFolder& lists, const std::string& file, const std::string&) {
         fs::create_directory(lists.path() / file);
       },
       {{}, false},
       {{}, false}},
      {"a FIFO with no writer",
       [](const TestFolder& lists, const std::string& file, const std::string&) {
         ::mkfifo((lists.path() / file).c_str(), 0644);
       },
       {{}, false},
       {{}, false}},
      {"no read permission",
       [](const TestFolder& lists, const std::string& file, const std::string&) {
         lists.write(file, "1\nAnn\n");
         fs::permissions(lists.path() / file, fs::perms::none);
         fs::permissions(lists.path(), fs::perms::others_read | fs::perms::others_exec,
                         fs::perm_options::add);
       },
       {{}, false},
       {{}, false},
       true},
      {"a symbolic link to /dev/null", symlink_to("/dev/null"), {{}, false}, {{}, false}},
      {"a symbolic link to the other list: the same file as both",
       symlink_to(""),
       {{"Adam Adam SMITH"}},
       {{"Ben Ben SMITH|Ben Bill SMITH", "Bill Ben SMITH|Bill Bill SMITH"}}},
  };
  for (const Case& c : cases) {
    for (const bool bad_is_middle : {true, false}) {
      for (const char dest : {'S', 'P'}) {
        SCOPED_TRACE(std::string(c.what) + (bad_is_middle ? ", middle-name" : ", first-name") +
                     " list, to the " + (dest == 'S' ? "screen" : "printer"));
        TestFolder lists;
        const std::string bad = bad_is_middle ? kMiddleFile : kFirstFile;
        const std::string good = bad_is_middle ? kFirstFile : kMiddleFile;
        lists.write(good, bad_is_middle ? kFirstList : kMiddleList);
        c.make(lists, bad, good);
        const Outcome& want = bad_is_middle ? c.as_middle : c.as_first;
        const auto check = [&] { return listing_fault(lists, dest, bad_is_middle, want); };
        EXPECT_EQ("", c.unreadable && ::geteuid() == 0 ? as_nobody(check) : check());
      }
    }
  }
}

}  // namespace
}  // namespace zobira
