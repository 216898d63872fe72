#include "console/spool_printer.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "console/waiting.h"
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
  Waiting waiting;
};

TEST_F(SpoolPrinterTest, JobHoldsEveryByteInOrderUntranslated) {
  std::string every_byte;
  for (int byte = 0; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  SpoolPrinter printer(waiting, spooler(kKeepsJob));
  EXPECT_EQ(std::nullopt, printer.open());
  printer.text("JOHN A SMITH");
  printer.layout("\n\r");
  printer.text("");
  printer.text(every_byte);
  printer.layout("\x0c\x0a");
  EXPECT_EQ(std::nullopt, printer.finish());
  EXPECT_EQ("JOHN A SMITH\n\r" + every_byte + "\x0c\x0a", read("job"));
  EXPECT_EQ("-s -t zobira\n", read("args"));
}

// What the printer holds back reaches the spooler when the program is about
// to wait, without the job being ended.
TEST_F(SpoolPrinterTest, HandsItsBytesOverBeforeAWait) {
  SpoolPrinter printer(waiting, spooler(kKeepsJob));
  printer.text("JOHN A SMITH");
  printer.hand_over();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (read("job").empty() && std::chrono::steady_clock::now() < deadline) {
    waiting.wait(-1, 0, std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
  }
  EXPECT_EQ("JOHN A SMITH", read("job"));
  EXPECT_EQ(std::nullopt, printer.finish());
}

TEST_F(SpoolPrinterTest, NothingWrittenStartsNoSpooler) {
  SpoolPrinter printer(waiting, spooler(kKeepsJob));
  printer.text("");
  EXPECT_EQ(std::nullopt, printer.finish());
  EXPECT_FALSE(exists("args"));
}

TEST_F(SpoolPrinterTest, MissingSpoolerIsToldWhenOpenedAndTheBytesDropped) {
  const std::string missing = (dir / "no-such-lp").string();
  SpoolPrinter printer(waiting, missing);
  const std::string why = "can't start " + missing + ": No such file or directory";
  EXPECT_EQ(why, printer.open());
  printer.text("first");
  printer.layout("\n\r");
  EXPECT_EQ("printing failed: " + why, printer.finish());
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
    SpoolPrinter printer(waiting, spooler(c.body));
    EXPECT_EQ(std::nullopt, printer.open()) << "the spooler started";
    for (int i = 0; i < 8; ++i) printer.text(page);  // a broken pipe must not end the test
    EXPECT_EQ(c.failure, printer.finish());
  }
}

// A spooler that does not read at first: the pipe fills, the printer waits
// until it can write again, and every byte still arrives in order.
TEST_F(SpoolPrinterTest, WaitsWhileTheSpoolerIsNotReading) {
  std::string job;
  for (int i = 0; job.size() < 256 * 1024; ++i) job += std::to_string(i) + "\n\r";
  SpoolPrinter printer(waiting, spooler(kSlowStart));
  for (size_t at = 0; at < job.size(); at += 1000) {
    printer.text(job.substr(at, 1000));
    printer.hand_over();
  }
  EXPECT_EQ(std::nullopt, printer.finish());
  EXPECT_EQ(job, read("job"));
}

TEST_F(SpoolPrinterTest, ASpoolerThatDoesNotEndIsLeftAfterItsTime) {
  SpoolPrinter printer(waiting, spooler(kNeverEnds));
  printer.text("JOHN A SMITH\n\r");
  EXPECT_EQ(dir.string() + "/lp had not ended 1 s after the job; it is left to finish on its own",
            printer.finish(std::chrono::milliseconds(1000)));
  EXPECT_EQ("JOHN A SMITH\n\r", read("job"));
}

}  // namespace
}  // namespace zobira
