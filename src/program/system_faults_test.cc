// Every fault of the system that a run can meet, made on demand by the
// memory systems beneath a whole session (the dialog, the listing, the CUPS
// printer and its sender, and what the session tells after the run): what
// the person sees on the listing's screen, what is told on standard error,
// the exit status, whether the job went whole to the print server, and
// where a job that was not printed is noted.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fake_print_service.h"
#include "memory_print_system.h"
#include "memory_system.h"
#include "phases/run.h"
#include "posix/waiting.h"
#include "printing/cups_printer.h"
#include "program/session.h"
#include "scripted_terminal.h"
#include "test_folder.h"

namespace zobira {
namespace {

using Call = MemorySystem::Call;
using Print = MemoryPrintSystem::Call;
using std::chrono::milliseconds;

// Used twice over: to recognise the moment when the listing is finished, and as the last row
// expected on the screen.
constexpr char kEndPrompt[] = "Press any key to continue...";
// Where the log goes when XDG_STATE_HOME does not decide it: .local/state below HOME, which the
// rows that expect this path leave as MemoryPrintSystem has it.
constexpr char kLog[] = "/home/ann/.local/state/zobira/printing.log";
// The 0.1 s is the 100 ms answer time given to Session's printer, so the two change together. The
// text ends in a space because each row adds the place where the failure is noted.
constexpr char kNotTaken[] =
    "the print server had not taken the job after 0.1 s; it goes on in the background for up to "
    "3600 s, and a failure is noted ";

using Environment = std::vector<std::pair<const char*, std::optional<std::string>>>;

// One session for J A SMITH, boys, to `dest`, on the lists of `lists`.
struct Session {
  // The callback holds `this`, so a Session must stay where it was built: neither copied nor
  // moved.
  explicit Session(MemoryFolder& folder) : lists(folder) {
    terminal.keep_last_frame_only();
    terminal.on_key_read([this] {
      const Screen& shown = terminal.shown();
      // Keys are read at the dialog's prompts too; only the row under the cursor tells the end
      // prompt from those.
      if (shown.row_text(shown.cursor_y) != kEndPrompt) return;
      // Row 0 is left out, and the prompt's own row is the last one kept. Rows are appended and
      // not replaced, so a second key read at the same prompt would double them.
      for (int y = 1; y <= shown.cursor_y; ++y) at_end_prompt.push_back(shown.row_text(y));
    });
  }

  int run_to(char dest) {
    // The whole dialog is typed ahead, each answer closed by a return, with `dest` as the one
    // answer that differs between runs.
    terminal.type(std::string("j\ra\rsmith\rm\ry\r") + dest + "\r\r");
    const SessionBody body = [this](Console& console, Printer& printer, System& system) {
      return run(console, printer, system, lists.dir());
    };
    // play_session is used because run_session insists on an interactive terminal. There is no
    // real terminal to give back, so that step is empty, and the lines meant for standard error
    // are collected in the order they are told.
    return play_session(
        body, console, printer, lists.system(), [] {},
        [this](std::string_view line) { told.emplace_back(line); });
  }

  // Whether the server had the whole document.
  bool printed() const { return server_folder.read("outcome") == "whole"; }

  // Only a reference: the folder has to outlive the Session. It is also where faults in reading
  // the lists are set.
  MemoryFolder& lists;
  // Members are built in the order they are declared, and the later ones take the earlier: the
  // console needs the terminal, the service its folder, and the printer the print system, the
  // waiting and the service. Moving one above what it uses would hand it an object not yet built.
  MemoryPrintSystem print_system;
  ScriptedTerminal terminal;
  Console console{terminal};
  Waiting waiting;
  TestFolder server_folder;
  FakePrintService service{server_folder.path()};
  // Times this short keep the rows with a silent server quick. The answer time also shows up in
  // the messages, 100 ms as "0.1 s".
  CupsPrinter printer{print_system,
                      waiting,
                      service,
                      {.look_up = milliseconds(300), .answer = milliseconds(100), .spool = {}}};
  std::vector<std::string> at_end_prompt;  // the listing's rows down to its end prompt
  // As handed to `tell`, so without the "zobira: " that complain() puts in front.
  std::vector<std::string> told;
};

// Two names in each list are enough to show a listing that stops halfway: in the row whose
// middle-name list fails partway, Adam is listed with both James and John, and Alan never appears.
void write_lists(MemoryFolder& lists) {
  lists.write_names("Jname-m.dat", {"James", "John"});
  lists.write_names("Aname-m.dat", {"Adam", "Alan"});
}

// Each row makes its faults, runs one session and compares all that can be noticed from outside.
// The screen and the told lines are checked apart because they differ: a list that can't be opened
// is "Can't open file 2" on the screen, while its name and folder come only after the run.
TEST(SystemFaultsTest, WhatThePersonSeesAndTheExitStatusForEveryFault) {
  const std::string folder = " in the folder '/lists'";
  const struct {
    const char* what;
    std::vector<MemorySystem::Fault> faults;
    // `.after` lets that much go by before the fault. For kStartHelper none stops the printer's
    // look-up and 1 stops the second helper, the sender. For kAnswer 1 leaves the job not yet
    // taken, while 2 lets the server take it and withholds the news of its end.
    std::vector<MemoryPrintSystem::Fault> print_faults;
    Environment environment;
    char dest;
    std::vector<std::string> at_end_prompt;  // none: the run never got there
    std::vector<std::string> told;
    // A signal gives 128 plus its number, 143 for SIGTERM. That row also expects nothing told and
    // no end prompt, since play_session returns before it asks the printer for its reports.
    int status;
    // Not the same as success: when the server's answer stays out, it has the whole document, yet
    // the status is 1 because the program could not learn that the job was taken. Rows to the
    // screen send nothing and expect false.
    bool printed;
  } cases[] = {
      {"nothing goes wrong, to the printer", {}, {}, {}, 'P', {kEndPrompt}, {}, 0, true},
      {"a read error in the middle of the middle-name list",
       {{.call = Call::kRead, .error = std::errc::io_error, .after = 7, .file = "Aname-m.dat"}},
       {},
       {},
       'S',
       {"James Adam SMITH", "", "John Adam SMITH", "", kEndPrompt},
       {"can't read the name list 'Aname-m.dat'" + folder + ": Input/output error"},
       1,
       false},
      {"a read error at the start of the first-name list",
       {{.call = Call::kRead, .error = std::errc::io_error, .file = "Jname-m.dat"}},
       {},
       {},
       'P',
       {kEndPrompt},
       {"can't read the name list 'Jname-m.dat'" + folder + ": Input/output error"},
       1,
       false},
      {"a list read cut short by an ending signal (SIGTERM)",
       {{.call = Call::kRead, .after = 7, .file = "Aname-m.dat", .signal = SIGTERM}},
       {},
       {},
       'P',
       {},
       {},
       128 + SIGTERM,
       false},
      {"a list that cannot be read at all",
       {{.call = Call::kOpenFile, .error = std::errc::permission_denied, .file = "Aname-m.dat"}},
       {},
       {},
       'S',
       {"Can't open file 2", "", kEndPrompt},
       {"can't open the name list 'Aname-m.dat'" + folder},
       1,
       false},
      {"the job file cannot be made",
       {},
       {{.call = Print::kMakeJobFile, .error = std::errc::permission_denied}},
       {},
       'P',
       {"Can't open printer", "can't make a file for the job: Permission denied", kEndPrompt},
       {"can't print: can't make a file for the job: Permission denied"},
       1,
       false},
      {"the printer's look-up cannot start",
       {},
       {{.call = Print::kStartHelper, .error = std::errc::resource_unavailable_try_again}},
       {},
       'P',
       {"Can't open printer", "can't look the printer up: Resource temporarily unavailable",
        kEndPrompt},
       {"can't print: can't look the printer up: Resource temporarily unavailable"},
       1,
       false},
      {"the job's sender cannot start",
       {},
       {{.call = Print::kStartHelper,
         .error = std::errc::resource_unavailable_try_again,
         .after = 1}},
       {},
       'P',
       {"Can't open printer", "can't start printing: Resource temporarily unavailable", kEndPrompt},
       {"can't print: can't start printing: Resource temporarily unavailable"},
       1,
       false},
      {"the sender takes no more of the job, without a word",
       {},
       {{.call = Print::kWriteHelper, .error = std::errc::broken_pipe, .after = 100}},
       {},
       'P',
       {"Can't write to printer", "can't send the job: Broken pipe", kEndPrompt},
       {"printing failed: can't send the job: Broken pipe"},
       1,
       false},
      {"the server does not take the job while the program waits",
       {},
       {{.call = Print::kAnswer, .after = 1}},
       {},
       'P',
       {kEndPrompt},
       {kNotTaken + std::string("in ") + kLog},
       1,
       true},
      {"the server has the job and is still printing it when the program ends",
       {},
       {{.call = Print::kAnswer, .after = 2}},
       {},
       'P',
       {kEndPrompt},
       {"printing: the print server has the job and was still printing it after 0.1 s; the "
        "sender follows it to its end, and a failure is noted in " +
        std::string(kLog)},
       0,
       true},
      {"XDG_STATE_HOME names the state folder",
       {},
       {{.call = Print::kAnswer, .after = 1}},
       {{"XDG_STATE_HOME", "/state"}},
       'P',
       {kEndPrompt},
       {kNotTaken + std::string("in /state/zobira/printing.log")},
       1,
       true},
      {"XDG_STATE_HOME is no absolute path: HOME's is taken",
       {},
       {{.call = Print::kAnswer, .after = 1}},
       {{"XDG_STATE_HOME", "state"}},
       'P',
       {kEndPrompt},
       {kNotTaken + std::string("in ") + kLog},
       1,
       true},
      {"neither XDG_STATE_HOME nor HOME",
       {},
       {{.call = Print::kAnswer, .after = 1}},
       {{"HOME", std::nullopt}},
       'P',
       {kEndPrompt},
       {kNotTaken + std::string("in the system log (the printing log can't be written: neither "
                                "XDG_STATE_HOME nor HOME names a folder)")},
       1,
       true},
      {"a read-only HOME (mkdir fails)",
       {},
       {{.call = Print::kAnswer, .after = 1},
        {.call = Print::kMakeFolder,
         .error = std::errc::read_only_file_system,
         .path = "/home/ann/.local"}},
       {},
       'P',
       {kEndPrompt},
       {kNotTaken + std::string("in the system log (the printing log can't be written: "
                                "Read-only file system)")},
       1,
       true},
      {"XDG_STATE_HOME names a file",
       {},
       {{.call = Print::kAnswer, .after = 1},
        {.call = Print::kMakeFolder,
         .error = std::errc::not_a_directory,
         .path = "/etc/hostname/zobira"}},
       {{"XDG_STATE_HOME", "/etc/hostname"}},
       'P',
       {kEndPrompt},
       {kNotTaken +
        std::string("in the system log (the printing log can't be written: Not a directory)")},
       1,
       true},
      {"printing.log is a symbolic link",
       {},
       {{.call = Print::kAnswer, .after = 1},
        {.call = Print::kOpenLog, .error = std::errc::too_many_symbolic_link_levels}},
       {},
       'P',
       {kEndPrompt},
       {kNotTaken + std::string("in the system log (the printing log can't be written: "
                                "printing.log is a symbolic link)")},
       1,
       true},
      {"neither the printing log nor a system log",
       {},
       {{.call = Print::kAnswer, .after = 1},
        {.call = Print::kOpenLog, .error = std::errc::permission_denied},
        {.call = Print::kOpenSystemLog, .error = std::errc::no_such_file_or_directory}},
       {},
       'P',
       {kEndPrompt},
       {kNotTaken + std::string("nowhere once the program has gone (the printing log can't be "
                                "written: Permission denied; there is no system log: No such "
                                "file or directory)")},
       1,
       true},
      {"ZOBIRA_PRINT_PATIENCE in seconds",
       {},
       {{.call = Print::kAnswer, .after = 1}},
       {{"ZOBIRA_PRINT_PATIENCE", "15"}},
       'P',
       {kEndPrompt},
       {"the print server had not taken the job after 0.1 s; it goes on in the background for up "
        "to 15 s, and a failure is noted in " +
        std::string(kLog)},
       1,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each row, so that no fault or output of one row reaches the next.
    MemoryFolder lists;
    write_lists(lists);
    // These belong to the folder's system and can be set before there is a Session; the print
    // faults below need the Session's own print system.
    for (const MemorySystem::Fault& fault : c.faults) lists.system().fail(fault);
    Session session(lists);
    for (const MemoryPrintSystem::Fault& fault : c.print_faults) session.print_system.fail(fault);
    // The variables are set in the memory print system, so the test process keeps its real
    // environment. A value of nullopt stands for a variable that is not set, as in the row without
    // HOME.
    for (const auto& [name, value] : c.environment)
      session.print_system.set_environment(name, value);
    // This has to come first: the checks after it read what the run left behind.
    EXPECT_EQ(c.status, session.run_to(c.dest));
    EXPECT_EQ(c.at_end_prompt, session.at_end_prompt);
    EXPECT_EQ(c.told, session.told);
    EXPECT_EQ(c.printed, session.printed());
  }
}

// A ZOBIRA_PRINT_PATIENCE that is no number of seconds is told, and the
// sender waits its usual hour; the job prints all the same.
TEST(SystemFaultsTest, APatienceThatIsNoNumberOfSecondsIsTold) {
  // The values lie just outside what is taken: 0 is below the least, 604801 is one above the most,
  // and the last is too large even for 64 bits. "15s" and " 15" hold a usable number, but text
  // around it is not forgiven.
  for (const char* value : {"abc", "0", "-5", "15s", " 15", "604801", "99999999999999999999"}) {
    SCOPED_TRACE(value);
    MemoryFolder lists;
    write_lists(lists);
    Session session(lists);
    session.print_system.set_environment("ZOBIRA_PRINT_PATIENCE", value);
    EXPECT_EQ(0, session.run_to('P'));
    // Told as "printing:" and not "printing failed:", in step with the status 0: play_session
    // raises the status only for a report marked as failed.
    EXPECT_EQ((std::vector<std::string>{"printing: ZOBIRA_PRINT_PATIENCE=" + std::string(value) +
                                        " is no number of seconds from 1 to 604800; the sender "
                                        "waits 3600 s"}),
              session.told);
    EXPECT_TRUE(session.printed());
  }
}

// A job that was not printed is noted, with why, in the printing log and
// the system log, each where it can be written.
TEST(SystemFaultsTest, AJobThatWasNotPrintedIsNotedWhereItCanBe) {
  // The service gives this reason, and it must arrive word for word both on standard error and in
  // the logs.
  const std::string why = "the print server holds the job (job-hold-until-specified)";
  const std::string line = "the job \"Zobira J A SMITH boys\" was not printed: " + why;
  const struct {
    const char* what;
    std::vector<MemoryPrintSystem::Fault> print_faults;
    bool in_log;
    bool in_system_log;
  } cases[] = {
      {"both logs", {}, true, true},
      {"no printing log",
       {{.call = Print::kOpenLog, .error = std::errc::permission_denied}},
       false,
       true},
      {"no system log", {{.call = Print::kOpenSystemLog}}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFolder lists;
    write_lists(lists);
    Session session(lists);
    // Ends the job as not printed, for the reason given. It is set before the run, when the sender
    // has not yet asked.
    session.service.end = {false, why};
    for (const MemoryPrintSystem::Fault& fault : c.print_faults) session.print_system.fail(fault);
    // The listing itself went well; the 1 comes from the failed report that finish() hands to
    // play_session.
    EXPECT_EQ(1, session.run_to('P'));
    // The same single line in all three rows: a log that can't be written neither hides the
    // failure nor adds a complaint.
    EXPECT_EQ((std::vector<std::string>{"printing failed: " + why}), session.told);
    const std::vector<std::string> log = session.print_system.log(kLog);
    // Exactly one line where the log can be opened, so a job noted twice would fail here as well.
    EXPECT_EQ(c.in_log ? 1u : 0u, log.size());
    // The count above does not end the test when it fails, and log[0] needs an element.
    if (!log.empty()) {
      // The date takes 10 characters, the time 8 and the spaces after them 2, which makes 20. The
      // time itself is not compared, as it changes from run to run.
      EXPECT_EQ(line, log[0].substr(20));  // after "YYYY-MM-DD HH:MM:SS "
    }
    // Compared whole: unlike the printing log's line, this one carries no time in front.
    EXPECT_EQ(c.in_system_log ? std::vector<std::string>{line} : std::vector<std::string>{},
              session.print_system.system_log());
  }
}

// The sender's job file fills up while the print server stands still: the
// job is lost and told, and what the server had is never printed. (In a
// real sender the listing also ends at once: test_printing.py.)
TEST(SystemFaultsTest, AJobThatCannotBeKeptWhileTheServerStandsStillIsLost) {
  MemoryFolder lists;
  // Three first names with 3000 middle names make 9000 full names, over 160,000 characters, so the
  // job is sure to pass the 70,000 bytes that its file may hold.
  lists.write_names("Jname-m.dat", {"James", "John", "Joe"});
  // The first line is the number of names that follow and has to agree with the loop below.
  std::string middle = "3000\n";
  for (int i = 0; i < 3000; ++i) middle += "Adam" + std::to_string(i) + "\n";
  lists.write("Aname-m.dat", middle);
  Session session(lists);
  session.print_system.fail(
      {.call = Print::kWriteJob, .error = std::errc::no_space_on_device, .after = 70000});
  // With the server taking nothing, the sender has to keep the job itself, and this drives it into
  // the file that fills up.
  session.service.stands_still = true;
  // A sender whose memory holds one piece, and which does not wait for a
  // server that has not asked.
  CupsPrinter printer(session.print_system, session.waiting, session.service,
                      {.look_up = milliseconds(300),
                       .answer = milliseconds(100),
                       .spool = {.memory = 1, .stall = milliseconds(0)}});
  // The dialog is typed here and not through run_to, which would print with the Session's own
  // printer and its default spool settings.
  session.terminal.type("j\ra\rsmith\rm\ry\rp\r\r");
  const SessionBody body = [&lists](Console& console, Printer& to, System& system) {
    return run(console, to, system, lists.dir());
  };
  std::vector<std::string> told;
  EXPECT_EQ(1, play_session(
                   body, session.console, printer, lists.system(), [] {},
                   [&told](std::string_view line) { told.emplace_back(line); }));
  // One line only: the full disk is told as the reason, with no second complaint about the server
  // that stood still.
  EXPECT_EQ(
      (std::vector<std::string>{"printing failed: can't keep the job: No space left on device"}),
      told);
  const std::vector<size_t> job_files = session.print_system.job_files();
  // Ends the test if the count is wrong, because the next check reads the second element.
  ASSERT_EQ(2u, job_files.size()) << "the printer's look at TMPDIR, and the sender's";
  // The file took all it was allowed before the fault, which proves that the job was lost while
  // being kept and not earlier.
  EXPECT_EQ(70000u, job_files[1]);
  // The service must not have recorded the cut-off document as a whole one.
  EXPECT_FALSE(session.printed());
}

}  // namespace
}  // namespace zobira
