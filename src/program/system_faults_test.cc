// Every fault of the system that a run can meet, made on demand by the
// memory system beneath a whole session (the dialog, the listing, the CUPS
// printer and what the session tells after the run): what the person sees
// on the listing's screen, what is told on standard error, the exit status,
// and whether anything was printed.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include "memory_system.h"
#include "phases/run.h"
#include "posix/waiting.h"
#include "printing/cups_printer.h"
#include "program/session.h"
#include "scripted_terminal.h"

namespace zobira {
namespace {

using Call = MemorySystem::Call;
using std::chrono::milliseconds;

constexpr char kEndPrompt[] = "Press any key to continue...";

// A print server that takes every job and keeps what it printed.
class KeepingService : public PrintService {
 public:
  DestinationCheck check_destination() const override { return {}; }
  PrintResult print(SequentialFile& document, const std::string&,
                    std::chrono::seconds) const override {
    std::string bytes;
    char buffer[4096];
    document.rewind();
    for (size_t n; (n = document.read(buffer, sizeof buffer).size) > 0;) bytes.append(buffer, n);
    printed.push_back(bytes);
    return {"", ""};
  }
  mutable std::vector<std::string> printed;
};

// One session for J A SMITH, boys, to `dest`, on the lists of `lists`.
struct Session {
  explicit Session(MemoryFolder& folder) : lists(folder) {
    terminal.keep_last_frame_only();
    terminal.on_key_read([this] {
      const Screen& shown = terminal.shown();
      if (shown.row_text(shown.cursor_y) != kEndPrompt) return;
      for (int y = 1; y <= shown.cursor_y; ++y) at_end_prompt.push_back(shown.row_text(y));
    });
  }

  int run_to(char dest) {
    terminal.type(std::string("j\ra\rsmith\rm\ry\r") + dest + "\r\r");
    const SessionBody body = [this](Console& console, Printer& printer, System& system) {
      return run(console, printer, system, lists.dir());
    };
    return play_session(
        body, console, printer, lists.system(), [] {},
        [this](std::string_view line) { told.emplace_back(line); });
  }

  MemoryFolder& lists;
  ScriptedTerminal terminal;
  Console console{terminal};
  Waiting waiting;
  KeepingService service;
  CupsPrinter printer{lists.system(), waiting, service, milliseconds(300)};
  std::vector<std::string> at_end_prompt;  // the listing's rows down to its end prompt
  std::vector<std::string> told;
};

void write_lists(MemoryFolder& lists) {
  lists.write_names("Jname-m.dat", {"James", "John"});
  lists.write_names("Aname-m.dat", {"Adam", "Alan"});
}

TEST(SystemFaultsTest, WhatThePersonSeesAndTheExitStatusForEveryFault) {
  const std::string folder = " in the folder '/lists'";
  const struct {
    const char* what;
    std::vector<MemorySystem::Fault> faults;
    char dest;
    std::vector<std::string> at_end_prompt;  // none: the run never got there
    std::vector<std::string> told;
    int status;
    bool printed;
  } cases[] = {
      {"nothing goes wrong, to the printer", {}, 'P', {kEndPrompt}, {}, 0, true},
      {"a read error in the middle of the middle-name list",
       {{.call = Call::kRead, .error = std::errc::io_error, .after = 7, .file = "Aname-m.dat"}},
       'S',
       {"James Adam SMITH", "", "John Adam SMITH", "", kEndPrompt},
       {"can't read the name list 'Aname-m.dat'" + folder + ": Input/output error"},
       1,
       false},
      {"a read error at the start of the first-name list",
       {{.call = Call::kRead, .error = std::errc::io_error, .file = "Jname-m.dat"}},
       'P',
       {kEndPrompt},
       {"can't read the name list 'Jname-m.dat'" + folder + ": Input/output error"},
       1,
       false},
      {"a list read cut short by an ending signal (SIGTERM)",
       {{.call = Call::kRead, .after = 7, .file = "Aname-m.dat", .signal = SIGTERM}},
       'P',
       {},
       {},
       128 + SIGTERM,
       false},
      {"a list that cannot be read at all",
       {{.call = Call::kOpenFile, .error = std::errc::permission_denied, .file = "Aname-m.dat"}},
       'S',
       {"Can't open file 2", "", kEndPrompt},
       {"can't open the name list 'Aname-m.dat'" + folder},
       1,
       false},
      {"no room left for the job file (ENOSPC)",
       {{.call = Call::kWriteJob, .error = std::errc::no_space_on_device}},
       'P',
       {"Can't write to printer", "can't write the job: No space left on device", kEndPrompt},
       {"printing failed: can't write the job: No space left on device"},
       1,
       false},
      {"the job file cannot be written (EIO)",
       {{.call = Call::kWriteJob, .error = std::errc::io_error, .after = 100}},
       'P',
       {"Can't write to printer", "can't write the job: Input/output error", kEndPrompt},
       {"printing failed: can't write the job: Input/output error"},
       1,
       false},
      {"the job file cannot be made",
       {{.call = Call::kMakeJobFile, .error = std::errc::permission_denied}},
       'P',
       {"Can't open printer", "can't make a file for the job: Permission denied", kEndPrompt},
       {"can't print: can't make a file for the job: Permission denied"},
       1,
       false},
      {"the printer's look-up cannot start",
       {{.call = Call::kStartHelper, .error = std::errc::resource_unavailable_try_again}},
       'P',
       {"Can't open printer", "can't look the printer up: Resource temporarily unavailable",
        kEndPrompt},
       {"can't print: can't look the printer up: Resource temporarily unavailable"},
       1,
       false},
      {"the job's sender cannot start",
       {{.call = Call::kStartHelper,
         .error = std::errc::resource_unavailable_try_again,
         .after = 1}},
       'P',
       {"Can't write to printer", "can't start printing: Resource temporarily unavailable",
        kEndPrompt},
       {"printing failed: can't start printing: Resource temporarily unavailable"},
       1,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFolder lists;
    write_lists(lists);
    for (const MemorySystem::Fault& fault : c.faults) lists.system().fail(fault);
    Session session(lists);
    EXPECT_EQ(c.status, session.run_to(c.dest));
    EXPECT_EQ(c.at_end_prompt, session.at_end_prompt);
    EXPECT_EQ(c.told, session.told);
    EXPECT_EQ(c.printed, !session.service.printed.empty());
  }
}

// A job file that fills up in the middle of a long listing ends the listing
// there: the first-name list, which cannot be read past its second name, is
// never read again, and nothing is printed.
TEST(SystemFaultsTest, AJobFileThatCannotBeWrittenEndsTheListingAtOnce) {
  MemoryFolder lists;
  lists.write_names("Jname-m.dat", {"James", "John", "Joe"});
  std::string middle = "3000\n";
  for (int i = 0; i < 3000; ++i) middle += "Adam" + std::to_string(i) + "\n";
  lists.write("Aname-m.dat", middle);
  lists.system().fail(
      {.call = Call::kRead, .error = std::errc::io_error, .after = 13, .file = "Jname-m.dat"});
  lists.system().fail(
      {.call = Call::kWriteJob, .error = std::errc::no_space_on_device, .after = 70000});
  Session session(lists);
  EXPECT_EQ(1, session.run_to('P'));
  EXPECT_EQ(
      (std::vector<std::string>{"printing failed: can't write the job: No space left on device"}),
      session.told);
  ASSERT_EQ(1u, lists.system().jobs().size());
  EXPECT_EQ(70000u, lists.system().jobs()[0].size());
  EXPECT_TRUE(session.service.printed.empty());
}

}  // namespace
}  // namespace zobira
