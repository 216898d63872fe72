#include "printing/helper_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "test_folder.h"
#include "wait_until.h"

namespace zobira {
namespace {

using Bond = Helper::Bond;
using Clock = Helper::Clock;

// The helper's whole answer.
std::string answer_of(Helper& helper) {
  while (!helper.wait_answer(Clock::now() + std::chrono::seconds(60))) {
  }
  return helper.answer();
}

// The pid that the file `name` in `folder` holds, once it holds one.
pid_t pid_in(const TestFolder& folder, const char* name) {
  EXPECT_TRUE(wait_until([&] { return !folder.read(name).empty(); }));
  return std::stoi(folder.read(name));
}

// Reads its whole input and says how much came and whether it was ended.
void count_input(HelperChannel& channel, const TestFolder& folder) {
  size_t size = 0;
  char buffer[4096];
  for (size_t got; (got = channel.read(buffer, sizeof buffer)) > 0;) size += got;
  const std::string said = std::to_string(size) + (channel.input_ended() ? " ended" : " unended");
  folder.write("said", said);
  channel.tell(said);
}

// The input goes to the helper whole, waiting for room where the helper
// reads slower than it comes; the helper tells whether the caller ended it
// or went away before, and its answer comes back whole.
TEST(HelperProcessTest, TakesItsInputAndTellsItsAnswer) {
  const struct {
    Bond bond;
    bool end_input;
    const char* said;
  } cases[] = {
      {Bond::kAttached, true, "300000 ended"},
      {Bond::kDetached, true, "300000 ended"},
      {Bond::kDetached, false, "300000 unended"},
  };
  Waiting waiting;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    TestFolder folder;
    {
      HelperProcess helper(waiting, c.bond,
                           [&folder](HelperChannel& channel) { count_input(channel, folder); });
      for (int i = 0; i < 3; ++i) EXPECT_FALSE(helper.write(std::string(100000, 'x')));
      if (c.end_input) {
        helper.end_input();
        EXPECT_EQ(c.said, answer_of(helper));
      }
    }
    EXPECT_TRUE(wait_until([&] { return !folder.read("said").empty(); }));
    EXPECT_EQ(c.said, folder.read("said"));
  }
}

// A helper that takes no more input fails its caller's writes, though it
// goes on; what it told before is there to say why.
TEST(HelperProcessTest, AHelperThatRefusesItsInputFailsTheCallersWrites) {
  Waiting waiting;
  TestFolder folder;
  HelperProcess helper(waiting, Bond::kAttached, [&folder](HelperChannel& channel) {
    char buffer[10];
    (void)channel.read(buffer, sizeof buffer);
    channel.tell("no more, thanks\n");
    channel.refuse_input();
    (void)wait_until([&] { return folder.exists("go"); });
  });
  std::error_code error;
  for (int i = 0; i < 100 && !error; ++i) error = helper.write(std::string(100000, 'x'));
  EXPECT_EQ(std::errc::broken_pipe, error);
  EXPECT_FALSE(helper.wait_answer(Clock::now()));
  EXPECT_EQ("no more, thanks\n", helper.answer());
  folder.write("go", "");
  EXPECT_EQ("no more, thanks\n", answer_of(helper));
}

TEST(HelperProcessTest, AttachedHelperEndsWithItsCaller) {
  Waiting waiting;
  TestFolder folder;
  pid_t pid;
  {
    HelperProcess helper(waiting, Bond::kAttached, [&folder](HelperChannel&) {
      folder.write("pid", std::to_string(getpid()));
      pause();
    });
    pid = pid_in(folder, "pid");
    EXPECT_FALSE(helper.wait_answer(Clock::now()));
  }
  EXPECT_EQ(-1, kill(pid, 0));
  EXPECT_EQ(ESRCH, errno);
}

// A caller killed with SIGKILL destroys nothing; its helper ends with it.
TEST(HelperProcessTest, AttachedHelperEndsWithACallerKilledOutright) {
  TestFolder folder;
  const pid_t caller = fork();
  if (caller == 0) {
    Waiting waiting;
    HelperProcess helper(waiting, Bond::kAttached, [&folder](HelperChannel&) {
      folder.write("pid", std::to_string(getpid()));
      pause();
    });
    pause();
  }
  const pid_t helper = pid_in(folder, "pid");
  kill(caller, SIGKILL);
  waitpid(caller, nullptr, 0);
  // Orphaned, it would live on; ended, it is gone or a zombie of its new
  // parent for a moment.
  EXPECT_TRUE(wait_until([helper] {
    std::ifstream file("/proc/" + std::to_string(helper) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), {});
    return stat.empty() || stat.substr(stat.rfind(')') + 2, 1) == "Z";
  }));
}

// The descriptors a helper has open, from 0 to 1023.
std::string open_descriptors() {
  std::string open;
  for (int fd = 0; fd < 1024; ++fd) {
    if (fcntl(fd, F_GETFD) < 0) continue;
    if (!open.empty()) open += ' ';
    open += std::to_string(fd);
  }
  return open;
}

// A detached helper is in a session of its own and no child of ours, so a
// hang-up of our terminal or our end does not stop it; it holds neither
// our folder nor any file of ours (a removable disk they are on stays free).
TEST(HelperProcessTest, DetachedHelperLivesOnInItsOwnSessionHoldingNothingOfOurs) {
  Waiting waiting;
  TestFolder folder;
  const pid_t caller = getpid();
  const pid_t caller_session = getsid(0);
  const int ours = open(folder.dir(), O_RDONLY | O_DIRECTORY);  // held open, as a list is
  {
    HelperProcess helper(waiting, Bond::kDetached,
                         [&folder, caller, caller_session](HelperChannel&) {
                           const std::string descriptors = open_descriptors();
                           const std::string where = std::filesystem::current_path().string();
                           folder.write("pid", std::to_string(getpid()));
                           (void)wait_until([&] { return folder.exists("go"); });
                           const bool own = getsid(0) != caller_session && getppid() != caller;
                           folder.write("said", std::string(own ? "on its own" : "tied") + " in " +
                                                    where + " with " + descriptors);
                         });
  }
  const pid_t pid = pid_in(folder, "pid");
  EXPECT_EQ(0, kill(pid, 0));
  folder.write("go", "");
  EXPECT_TRUE(wait_until([&] { return !folder.read("said").empty(); }));
  EXPECT_EQ("on its own in / with 0 1 2 3 4", folder.read("said"));
  close(ours);
}

}  // namespace
}  // namespace zobira
