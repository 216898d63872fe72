#include "console/spool_printer.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "console/test_terminal.h"
#include "test_folder.h"

namespace zobira {
namespace {

namespace fs = std::filesystem;

// The stand-in spoolers, each a shell script in a folder of the test's own,
// which it knows as $DIR.
constexpr char kKeepsJob[] = "printf '%s\\n' \"$*\" >> \"$DIR/args\"\nexec cat >> \"$DIR/job\"\n";
constexpr char kNoPrinter[] = "echo 'lp: Error - no default destination available.' >&2\nexit 1\n";
constexpr char kSilentFailure[] = "cat > /dev/null\nexit 3\n";
constexpr char kSlowStart[] = "sleep 0.3\nexec cat >> \"$DIR/job\"\n";
constexpr char kNeverEnds[] = "cat >> \"$DIR/job\"\nexec sleep 30\n";

class SpoolPrinterTest : public ::testing::Test {
 protected:
  SpoolPrinterTest() : console(terminal) {}

  // A stand-in lp running `body`; returns its path.
  std::string spooler(const char* body) {
    folder.write("lp", "#!/bin/sh\nDIR='" + dir.string() + "'\n" + body);
    fs::permissions(dir / "lp", fs::perms::owner_all);
    return (dir / "lp").string();
  }
  std::string read(const char* name) const { return folder.read(name); }
  bool exists(const char* name) const { return folder.exists(name); }

  TestFolder folder;
  const fs::path& dir = folder.path();
  TestTerminal terminal;
  Console console;
};

TEST_F(SpoolPrinterTest, JobHoldsEveryByteInOrderUntranslated) {
  std::string every_byte;
  for (int byte = 0; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  SpoolPrinter printer(console, spooler(kKeepsJob));
  printer.write("JOHN A SMITH\n\r");
  printer.write("");
  printer.write(every_byte);
  printer.write("\x0c\x0a");
  EXPECT_EQ(std::nullopt, printer.finish());
  EXPECT_EQ("JOHN A SMITH\n\r" + every_byte + "\x0c\x0a", read("job"));
  EXPECT_EQ("-s -t zobira\n", read("args"));
  EXPECT_EQ("", console.screen().row_text(1));
}

TEST_F(SpoolPrinterTest, NothingWrittenStartsNoSpooler) {
  SpoolPrinter printer(console, spooler(kKeepsJob));
  printer.write("");
  EXPECT_EQ(std::nullopt, printer.finish());
  EXPECT_FALSE(exists("args"));
}

TEST_F(SpoolPrinterTest, MissingSpoolerIsReportedOnceAndTheBytesDropped) {
  const std::string missing = (dir / "no-such-lp").string();
  SpoolPrinter printer(console, missing);
  console.gotoxy(5, 3);
  printer.write("first");
  printer.write("second");
  EXPECT_EQ("    Can't open printer", console.screen().row_text(3));
  EXPECT_EQ("", console.screen().row_text(4));
  EXPECT_EQ(1, console.wherex());
  EXPECT_EQ(4, console.wherey());
  EXPECT_EQ("printing failed: can't start " + missing + ": No such file or directory",
            printer.finish());
}

TEST_F(SpoolPrinterTest, FailingSpoolerIsReportedWithItsOwnMessage) {
  struct Case {
    const char* what;
    const char* body;
    std::string failure;
  } cases[] = {
      {"says why and stops reading", kNoPrinter,
       "printing failed: lp: Error - no default destination available."},
      {"fails silently", kSilentFailure,
       "printing failed: " + (dir / "lp").string() + " ended with status 3"},
  };
  const std::string page(64 * 1024, 'x');  // more than a pipe holds
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpoolPrinter printer(console, spooler(c.body));
    for (int i = 0; i < 8; ++i) printer.write(page);  // a broken pipe must not end the test
    EXPECT_EQ(c.failure, printer.finish());
    EXPECT_EQ("", console.screen().row_text(1));
  }
}

// A spooler that does not read at first: the pipe fills, the printer waits
// in the waiter it was given, and every byte still arrives in order.
TEST_F(SpoolPrinterTest, WaitsWhileTheSpoolerIsNotReading) {
  std::string job;
  for (int i = 0; job.size() < 256 * 1024; ++i) job += std::to_string(i) + "\n\r";
  SpoolPrinter printer(console, spooler(kSlowStart));
  int waits = 0;
  printer.wait_with([&waits](int fd) {
    ++waits;
    pollfd output{fd, POLLOUT, 0};
    poll(&output, 1, -1);
  });
  for (size_t at = 0; at < job.size(); at += 1000) printer.write(job.substr(at, 1000));
  EXPECT_EQ(std::nullopt, printer.finish());
  EXPECT_EQ(job, read("job"));
  EXPECT_GT(waits, 0);
}

TEST_F(SpoolPrinterTest, ASpoolerThatDoesNotEndIsLeftAfterItsTime) {
  SpoolPrinter printer(console, spooler(kNeverEnds));
  printer.write("JOHN A SMITH\n\r");
  EXPECT_EQ(dir.string() + "/lp had not ended 1 s after the job; it is left to finish on its own",
            printer.finish(std::chrono::milliseconds(1000)));
  EXPECT_EQ("JOHN A SMITH\n\r", read("job"));
}

}  // namespace
}  // namespace zobira
