#include "printing/posix_print_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_folder.h"

namespace zobira {
namespace {

std::string read_back(JobFile& file, uint64_t offset, size_t size) {
  std::string bytes(size, '\0');
  const SequentialFile::Read got = file.read_at(offset, bytes.data(), size);
  EXPECT_FALSE(got.error) << got.error.message();
  bytes.resize(got.size);
  return bytes;
}

// The job file lies in TMPDIR without a name, is read back from where the
// caller says, and emptied; a TMPDIR that cannot hold it gives why.
TEST(PosixPrintSystemTest, TheJobFileHasNoNameAndTellsWhyItCannotBeMade) {
  TestFolder folder;
  setenv("TMPDIR", folder.dir(), 1);
  Waiting waiting;
  PosixPrintSystem system(waiting);
  std::error_code error;
  {
    std::unique_ptr<JobFile> job = system.make_job_file(error);
    ASSERT_NE(nullptr, job) << error.message();
    EXPECT_FALSE(job->write_at(0, "Adam Ben SMITH\n"));
    EXPECT_FALSE(job->write_at(15, std::string(100000, 'x')));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_EQ("Ben SMITH\nxx", read_back(*job, 5, 12));
    EXPECT_FALSE(job->clear());
    EXPECT_EQ("", read_back(*job, 0, 10));
  }
  folder.write("file", "");
  const struct {
    std::string tmpdir;
    std::errc why;
  } cases[] = {
      {(folder.path() / "gone").string(), std::errc::no_such_file_or_directory},
      {(folder.path() / "file").string(), std::errc::not_a_directory},
      // A folder that takes no files, which once said "no such file": root
      // is told it cannot hold one, anyone else that they may not write there.
      {"/proc", geteuid() == 0 ? std::errc::operation_not_supported : std::errc::permission_denied},
  };
  for (const auto& c : cases) {
    setenv("TMPDIR", c.tmpdir.c_str(), 1);
    EXPECT_EQ(nullptr, system.make_job_file(error)) << c.tmpdir;
    EXPECT_EQ(c.why, error) << c.tmpdir << ": " << error.message();
  }
  unsetenv("TMPDIR");
}

// The printing log's folder is made for the user alone; the log is added
// to, made for the user alone, and never followed through a link or waited
// on as a FIFO.
TEST(PosixPrintSystemTest, TheLogIsTheUsersOwnAndNoLinkOrFifo) {
  TestFolder folder;
  Waiting waiting;
  PosixPrintSystem system(waiting);
  const std::string state = (folder.path() / "state").string();
  EXPECT_FALSE(system.make_folder(state));
  EXPECT_FALSE(system.make_folder(state)) << "a folder that is there is made";
  struct stat status;
  ASSERT_EQ(0, stat(state.c_str(), &status));
  EXPECT_EQ(0700u, status.st_mode & 0777);
  folder.write("file", "");
  EXPECT_EQ(std::errc::not_a_directory, system.make_folder((folder.path() / "file").string()));
  EXPECT_EQ(std::errc::not_a_directory,
            system.make_folder((folder.path() / "file" / "zobira").string()));

  std::error_code error;
  const std::string log = state + "/printing.log";
  for (const char* line : {"one", "two"}) {
    std::unique_ptr<LogFile> file = system.open_log(log, error);
    ASSERT_NE(nullptr, file) << error.message();
    EXPECT_FALSE(file->add(line));
  }
  EXPECT_EQ("one\ntwo\n", folder.read("state/printing.log"));
  ASSERT_EQ(0, stat(log.c_str(), &status));
  EXPECT_EQ(0600u, status.st_mode & 0777);

  std::filesystem::create_symlink(log, folder.path() / "link.log");
  ASSERT_EQ(0, mkfifo((folder.path() / "fifo.log").c_str(), 0600));
  const struct {
    const char* name;
    std::errc why;
  } refused[] = {
      {"link.log", std::errc::too_many_symbolic_link_levels},
      {"fifo.log", std::errc::no_such_device_or_address},  // no reader: not waited for
      {"state", std::errc::is_a_directory},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(nullptr, system.open_log((folder.path() / r.name).string(), error)) << r.name;
    EXPECT_EQ(r.why, error) << r.name << ": " << error.message();
  }
  EXPECT_EQ("one\ntwo\n", folder.read("state/printing.log"));
}

}  // namespace
}  // namespace zobira
