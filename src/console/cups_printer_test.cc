/*
 * Runs `CupsPrinter` against a socket path in a test folder, once with nothing listening and once
 * with a listener that never replies. Both times `open` has to report the problem, and the calls
 * that follow have to lead to the same problem in the result of `finish`.
 */
#include "console/cups_printer.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "test_folder.h"

namespace zobira {
namespace {

// A unix socket that takes connections into its backlog and never answers,
// as a print server that has been stopped does.
class SilentServer {
 public:
  explicit SilentServer(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying at most one byte less than the field leaves the zero from `address{}` as the
    // terminator.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Connections complete in the backlog without an `accept`, so a client connects and then waits
    // for a reply.
    listen(fd_, 16);
  }
  ~SilentServer() { close(fd_); }

 private:
  int fd_;
};

class CupsPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("CUPS_SERVER", socket_.c_str(), 1); }
  void TearDown() override { unsetenv("CUPS_SERVER"); }

  TestFolder folder_;
  // Built from `folder_`, so it has to be declared after it.
  const std::string socket_ = (folder_.path() / "cups.sock").string();
  Waiting waiting_;
};

TEST_F(CupsPrinterTest, AServerThatCannotBeReachedIsToldAndNothingIsSent) {
  struct Case {
    const char* what;
    bool listening;
    const char* problem;
  } cases[] = {
      {"not running", false, "the print server is not running"},
      {"not answering", true, "the print server does not answer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<SilentServer> server;
    if (c.listening) server.emplace(socket_);
    CupsPrinter printer(waiting_, std::chrono::milliseconds(300));
    printer.prepare("Zobira J A SMITH boys");
    const std::optional<std::string> problem = printer.open();
    ASSERT_TRUE(problem.has_value());
    // Position 0 means the message starts with the expected words; more may follow.
    EXPECT_EQ(0u, problem->find(c.problem)) << *problem;
    EXPECT_LE(problem->size(), 76u);
    printer.text("JOHN A SMITH");
    printer.layout("\n\r");
    printer.job_complete();
    EXPECT_EQ("can't print: " + *problem, printer.finish(std::chrono::milliseconds(0)));
    server.reset();
    // Closing a unix socket leaves its file behind, and a later `bind` to that path would fail.
    unlink(socket_.c_str());
  }
}

}  // namespace
}  // namespace zobira
