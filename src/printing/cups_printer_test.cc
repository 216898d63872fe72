#include "printing/cups_printer.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/terminal.h"
#include "fake_print_service.h"
#include "printing/cups_client.h"
#include "printing/posix_print_system.h"
#include "test_folder.h"
#include "wait_until.h"

namespace zobira {
namespace {

using std::chrono::milliseconds;

// A unix socket that takes connections into its backlog and never answers,
// as a print server that has been stopped does.
class SilentServer {
 public:
  explicit SilentServer(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    listen(fd_, 16);
  }
  ~SilentServer() { close(fd_); }

 private:
  int fd_;
};

// The printer on the real system: its helpers are processes, and the fake
// server keeps what they print in a folder.
class CupsPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    setenv("XDG_STATE_HOME", folder_.dir(), 1);
  }
  void TearDown() override {
    unsetenv("CUPS_SERVER");
    unsetenv("XDG_STATE_HOME");
  }

  // A listing of two lines, the first page end and the closing one.
  void write_listing(CupsPrinter& printer) {
    printer.text("Adam Ben SMITH ");
    printer.layout("\n\r\n\r");
    printer.hand_over();
    printer.text("Tab\there");
    printer.layout("\n\r\f\n\n\r");
    printer.job_complete();
    printer.layout("\f\n");
  }

  // What the server kept once the sender is done with it.
  std::string kept(const TestFolder& server, const char* name) {
    EXPECT_TRUE(wait_until([&] { return server.exists("outcome"); }));
    return server.read(name);
  }

  TestFolder folder_;
  const std::string socket_ = (folder_.path() / "cups.sock").string();
  const std::string log_ = "zobira/printing.log";
  Waiting waiting_;
  PosixPrintSystem system_{waiting_};
};

TEST_F(CupsPrinterTest, ACompleteJobGoesAsItsDocumentWithItsTitle) {
  TestFolder kept_by;
  const FakePrintService server(kept_by.path());
  CupsPrinter printer(system_, waiting_, server);
  printer.prepare("Zobira A M\x9aLLER girls");
  EXPECT_TRUE(printer.open().takes_job);
  write_listing(printer);
  EXPECT_TRUE(printer.finish().empty());
  EXPECT_EQ("Adam Ben SMITH \n\r\n\rTab○here\n\r\f", kept(kept_by, "job"));
  EXPECT_EQ("Zobira A M\xc3\x9cLLER girls", kept(kept_by, "title"));
  EXPECT_EQ("whole", kept(kept_by, "outcome"));
}

// What the look-up finds is told before the listing; a job goes to the
// server when the destination takes it, and the report says how it went,
// to its end: its sheets, counted as the document is written, and what was
// told; a job that was not printed is noted where it can be read later.
TEST_F(CupsPrinterTest, WhatTheServerSaysIsToldAndDecidesWhetherTheRunFailed) {
  const std::vector<std::string> no_a5 = {"printer P has no A5 paper: the listing goes on A4"};
  const SheetModel two_lines = {80, 2};  // the listing's two lines on a page each
  struct Case {
    const char* what;
    DestinationCheck check;  // what the look-up finds
    std::string refusal;     // what the server says to the job
    std::string notice;      // what it tells of a job it took
    std::string end;         // what became of the job it took: empty when it printed
    const char* problem;     // as open() tells it
    const char* report;
    bool failed;
  } cases[] = {
      {"not accepting",
       {false, "printer P is not accepting jobs", {}, "", "", {}},
       "",
       "",
       "",
       "printer P is not accepting jobs",
       "can't print: printer P is not accepting jobs",
       true},
      {"taken",
       {true, "", {}, "P", "A4", {}},
       "",
       "",
       "",
       "",
       "printing: 1 sheet of A4 on printer P",
       false},
      {"paused",
       {true, "printer P is paused", {}, "P", "A4", {}, true},
       "",
       "",
       "",
       "printer P is paused",
       "printing: printer P is paused; 1 sheet of A4 on printer P",
       false},
      {"printed at a layout chosen for the paper",
       {true, "", {}, "P", "A5", two_lines},
       "",
       "printed at 8 lines to the inch",
       "",
       "",
       "printing: 2 sheets of A5 on printer P; printed at 8 lines to the inch",
       false},
      {"paused, and what the printer lacks",
       {true, "printer P is paused", no_a5, "P", "A4", {}, true},
       "",
       "",
       "",
       "printer P is paused\nprinter P has no A5 paper: the listing goes on A4",
       "printing: printer P is paused; printer P has no A5 paper: the listing goes on A4; 1 sheet "
       "of A4 on printer P",
       false},
      {"refused when sent",
       {true, "", no_a5, "P", "A4", {}},
       "Unsupported document-format",
       "",
       "",
       "printer P has no A5 paper: the listing goes on A4",
       "printing failed: Unsupported document-format",
       true},
      {"stopped after it was taken",
       {true, "", {}, "P", "A4", {}},
       "",
       "",
       "the print server stopped the job (x)",
       "",
       "printing failed: the print server stopped the job (x)",
       true},
      {"control bytes in the server's words",
       {false, "printer \x1b[2J\tP", {}, "", "", {}},
       "",
       "",
       "",
       "printer ?[2J?P",
       "can't print: printer ?[2J?P",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder kept_by;
    FakePrintService server(kept_by.path());
    server.check = c.check;
    server.refusal = c.refusal;
    server.notice = c.notice;
    server.end = {c.end.empty(), c.end};
    CupsPrinter printer(system_, waiting_, server);
    printer.prepare("Zobira A B SMITH boys");
    const Printer::Opening opening = printer.open();
    EXPECT_EQ(c.check.takes_job, opening.takes_job);
    EXPECT_EQ(c.problem, opening.problem);
    write_listing(printer);
    const std::vector<CupsPrinter::Report> reports = printer.finish();
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(c.report, reports[0].line);
    EXPECT_EQ(c.failed, reports[0].failed);
    if (c.check.takes_job) {
      EXPECT_EQ("whole", kept(kept_by, "outcome"));
    }
    const std::string why = !c.refusal.empty() ? c.refusal : c.end;
    // The sender notes it once it has told it.
    if (!why.empty()) {
      EXPECT_TRUE(wait_until([&] { return !folder_.read(log_).empty(); }));
    }
    const std::string noted = folder_.read(log_);
    if (why.empty()) {
      EXPECT_EQ("", noted);
    } else {
      EXPECT_NE(std::string::npos,
                noted.find(" the job \"Zobira A B SMITH boys\" was not printed: " + why + "\n"))
          << noted;
    }
    std::filesystem::remove(folder_.path() / log_);
  }
}

// Before a run, the sheets a listing of so many pages takes where it would
// be printed, as the report after it tells them.
TEST_F(CupsPrinterTest, TheSheetsOfAListingBeforeItRuns) {
  const std::vector<std::string> wraps = {"your cpi=10 can't hold 80 columns on A4: rows wrap"};
  const struct {
    const char* what;
    DestinationCheck check;
    std::vector<std::string> told;
  } cases[] = {
      {"both sides",
       {true, "", {}, "P", "A4", {87, 62, 1, true}},
       {"153 sheets of A4 on printer P"}},
      {"rows that wrap",
       {true, "", wraps, "P", "A4", {77, 62}},
       {wraps[0], "up to 612 sheets of A4 on printer P"}},
      {"sheets that cannot be counted", {true, "", wraps, "P", "A4", {0, 62}}, wraps},
      {"no printer", {false, "no default printer", {}, "", "", {}}, {}},
  };
  for (const auto& c : cases) {
    FakePrintService server;
    server.check = c.check;
    CupsPrinter printer(system_, waiting_, server);
    EXPECT_EQ(std::vector<std::string>{}, printer.paper_for(306)) << c.what << ", before open()";
    printer.prepare("Zobira J A SMITH boys");
    printer.open();
    EXPECT_EQ(c.told, printer.paper_for(306)) << c.what;
  }
}

// Nothing is sent for a listing that printed nothing; what the server has
// of one that a signal ended before it was complete is cancelled.
TEST_F(CupsPrinterTest, NoJobForAnEmptyListingAndNoneLeftOfOneCutShort) {
  TestFolder kept_by;
  const FakePrintService server(kept_by.path());
  {
    CupsPrinter printer(system_, waiting_, server);
    EXPECT_TRUE(printer.open().takes_job);
    printer.layout("\n\r");
    printer.job_complete();
    printer.layout("\f\n");
    EXPECT_TRUE(printer.finish().empty());
  }
  EXPECT_FALSE(kept_by.exists("outcome"));
  {
    CupsPrinter printer(system_, waiting_, server);
    EXPECT_TRUE(printer.open().takes_job);
    printer.text("Adam Ben SMITH ");
    printer.hand_over();
    std::raise(SIGHUP);  // held back until the printer waits
    EXPECT_THROW(printer.job_complete(), SessionEnded);
  }
  EXPECT_EQ("cut short", kept(kept_by, "outcome"));
  EXPECT_EQ("Adam Ben SMITH ", kept(kept_by, "job"));
  EXPECT_TRUE(wait_until([&] { return !folder_.read(log_).empty(); }));
  EXPECT_NE(std::string::npos,
            folder_.read(log_).find("was not printed: the listing was cut short"));
}

// The real client against a server that is not there or does not answer.
TEST_F(CupsPrinterTest, AServerThatCannotBeReachedIsToldAndNothingIsSent) {
  struct Case {
    const char* what;
    bool listening;
    const char* problem;
  } cases[] = {
      {"not running", false, "the print server is not running"},
      {"not answering", true, "the print server does not answer"},
  };
  const CupsClient cups;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<SilentServer> server;
    if (c.listening) server.emplace(socket_);
    CupsPrinter printer(system_, waiting_, cups, {.look_up = milliseconds(300), .spool = {}});
    printer.prepare("Zobira J A SMITH boys");
    const Printer::Opening opening = printer.open();
    EXPECT_FALSE(opening.takes_job);
    EXPECT_EQ(0u, opening.problem.find(c.problem)) << opening.problem;
    EXPECT_LE(opening.problem.size(), 76u);
    write_listing(printer);
    const std::vector<CupsPrinter::Report> reports = printer.finish();
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ("can't print: " + opening.problem, reports[0].line);
    EXPECT_TRUE(reports[0].failed);
    server.reset();
    unlink(socket_.c_str());
  }
}

// A document that is all there, for the client alone.
class WholeDocument : public JobStream {
 public:
  bool wait_for_start() override { return true; }
  SequentialFile::Read read(char* bytes, size_t limit) override {
    const size_t size = text_.copy(bytes, limit, position_);
    position_ += size;
    return {size, {}};
  }
  bool complete() override { return true; }
  bool abandoned() const override { return false; }

 private:
  std::string text_ = "Adam Ben SMITH\n";
  size_t position_ = 0;
};

// The real client's sender keeps trying a server that cannot take the job,
// for as long as its patience, and then says why it gave up.
TEST_F(CupsPrinterTest, TheSenderTriesUntilItsPatienceRunsOutAndSaysWhy) {
  struct Case {
    const char* what;
    bool listening;
    const char* why;
  } cases[] = {
      {"not running", false,
       "the print server had not taken the job after 1 s (the print server is not running)"},
      {"not answering", true,
       "the print server had not taken the job after 1 s (the print server does not answer)"},
  };
  const CupsClient cups;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<SilentServer> server;
    if (c.listening) server.emplace(socket_);
    WholeDocument document;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.why,
              cups.print(document, "Zobira J A SMITH boys", std::chrono::seconds(1)).failure);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    server.reset();
    unlink(socket_.c_str());
  }
}

}  // namespace
}  // namespace zobira
