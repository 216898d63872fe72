#include "posix/helper_process.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "test_folder.h"
#include "wait_until.h"

namespace zobira {
namespace {

// Reads the helper's whole answer, waiting in poll().
std::string answer_of(HelperProcess& helper) {
  while (!helper.read_answer()) {
    pollfd answer{helper.answer_fd(), POLLIN, 0};
    poll(&answer, 1, -1);
  }
  return helper.answer();
}

// Waits until `name` in `folder` holds a pid, and returns it.
pid_t pid_in(const TestFolder& folder, const char* name) {
  if (!wait_until([&] { return !folder.read(name).empty(); })) {
    throw std::runtime_error(std::string("no pid in ") + name);
  }
  return std::stoi(folder.read(name));
}

TEST(HelperProcessTest, TellsItsAnswerThroughThePipe) {
  for (const HelperProcess::Bond bond :
       {HelperProcess::Bond::kAttached, HelperProcess::Bond::kDetached}) {
    HelperProcess helper(bond, [] { return std::string(3000, 'x') + " done"; });
    EXPECT_EQ(std::string(3000, 'x') + " done", answer_of(helper));
    EXPECT_TRUE(helper.done());
  }
}

TEST(HelperProcessTest, AttachedHelperEndsWithItsCaller) {
  TestFolder folder;
  pid_t pid;
  {
    HelperProcess helper(HelperProcess::Bond::kAttached, [&folder] {
      folder.write("pid", std::to_string(getpid()));
      pause();
      return std::string("not reached");
    });
    pid = pid_in(folder, "pid");
    EXPECT_FALSE(helper.read_answer());
  }
  EXPECT_EQ(-1, kill(pid, 0));
  EXPECT_EQ(ESRCH, errno);
}

// A caller killed with SIGKILL destroys nothing; its helper ends with it.
TEST(HelperProcessTest, AttachedHelperEndsWithACallerKilledOutright) {
  TestFolder folder;
  const pid_t caller = fork();
  if (caller == 0) {
    HelperProcess helper(HelperProcess::Bond::kAttached, [&folder] {
      folder.write("pid", std::to_string(getpid()));
      pause();
      return std::string("not reached");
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

// A detached helper is in a session of its own and no child of ours, so a
// hang-up of our terminal or our end does not stop it.
TEST(HelperProcessTest, DetachedHelperLivesOnInItsOwnSession) {
  TestFolder folder;
  const pid_t caller = getpid();
  const pid_t caller_session = getsid(0);
  {
    HelperProcess helper(HelperProcess::Bond::kDetached, [&folder, caller, caller_session] {
      folder.write("pid", std::to_string(getpid()));
      wait_until([&folder] { return folder.exists("go"); });
      const bool own_session = getsid(0) != caller_session;
      folder.write("said", own_session && getppid() != caller ? "on its own" : "tied");
      return std::string();
    });
  }
  const pid_t pid = pid_in(folder, "pid");
  EXPECT_EQ(0, kill(pid, 0));
  folder.write("go", "");
  EXPECT_TRUE(wait_until([&folder] { return !folder.read("said").empty(); }));
  EXPECT_EQ("on its own", folder.read("said"));
}

}  // namespace
}  // namespace zobira
