#include "printing/job_spool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "memory_print_system.h"

namespace zobira {
namespace {

using std::chrono::milliseconds;
using Call = MemoryPrintSystem::Call;

// The listing's side: `document` written in pieces of `piece` bytes, then
// ended or not.
class Listing : public HelperChannel {
 public:
  Listing(std::string document, size_t piece, bool ends)
      : document_(std::move(document)), piece_(piece), ends_(ends) {}

  size_t read(char* bytes, size_t limit) override {
    if (refused_) return 0;
    const size_t size = document_.copy(bytes, std::min(limit, piece_), position_);
    position_ += size;
    return size;
  }
  bool input_ended() override { return ends_; }
  void refuse_input() override { refused_ = true; }
  void tell(std::string_view) override {}

  bool refused() const { return refused_; }

 private:
  const std::string document_;
  const size_t piece_;
  const bool ends_;
  size_t position_ = 0;
  std::atomic<bool> refused_ = false;
};

// A document of `size` bytes that shows a piece out of place.
std::string document_of(size_t size) {
  std::string bytes;
  for (size_t i = 0; bytes.size() < size; ++i) bytes += std::to_string(i) + ' ';
  bytes.resize(size);
  return bytes;
}

// The server's side: waits `before`, then reads everything, waiting
// `between` reads.
std::string read_all(JobSpool& spool, milliseconds before = {}, milliseconds between = {}) {
  std::this_thread::sleep_for(before);
  std::string bytes;
  char buffer[1000];
  for (size_t got; (got = spool.read(buffer, sizeof buffer).size) > 0;) {
    bytes.append(buffer, got);
    std::this_thread::sleep_for(between);
  }
  return bytes;
}

// A server that asks as the document comes gets it from memory, slow or
// not: the listing waits for room instead of filling the file. One that
// stands still longer than the stall has the rest from the file, read back
// whole, and the file held no more than it had not taken.
TEST(JobSpoolTest, TheDocumentGoesWholeFromMemoryOrTheFileAsTheServerTakesIt) {
  const struct {
    const char* what;
    milliseconds before;   // the server stands still first
    milliseconds between;  // then reads this slowly
    bool in_file;
  } cases[] = {
      {"a server that keeps up", milliseconds(0), milliseconds(0), false},
      {"a slow server that goes on asking", milliseconds(0), milliseconds(2), false},
      {"a server that stands still at first", milliseconds(300), milliseconds(0), true},
  };
  const std::string document = document_of(200'000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryPrintSystem system;
    Listing listing(document, 1000, true);
    JobSpool spool(listing, system, {.memory = 10'000, .stall = milliseconds(100)});
    ASSERT_TRUE(spool.wait_for_start());
    EXPECT_EQ(document, read_all(spool, c.before, c.between));
    EXPECT_TRUE(spool.complete());
    EXPECT_FALSE(spool.abandoned());
    EXPECT_EQ(c.in_file, spool.most_in_file() > 0);
    EXPECT_LE(spool.most_in_file(), document.size() - 10'000);
    EXPECT_EQ("", spool.failure());
  }
}

// A listing cut short, and a document that cannot be kept, are never whole:
// the server's side learns it, and so does whoever waits on the server.
TEST(JobSpoolTest, ADocumentCutShortOrNotKeptIsNeverWhole) {
  const std::string document = document_of(50'000);
  {
    MemoryPrintSystem system;
    Listing listing(document, 1000, false);
    JobSpool spool(listing, system, {});
    EXPECT_EQ(document, read_all(spool));
    EXPECT_FALSE(spool.complete());
    EXPECT_TRUE(spool.abandoned());
  }
  {
    MemoryPrintSystem system;
    system.fail({.call = Call::kWriteJob, .error = std::errc::no_space_on_device, .after = 2500});
    Listing listing(document, 1000, true);
    JobSpool spool(listing, system, {.memory = 1000, .stall = milliseconds(0)});
    std::this_thread::sleep_for(milliseconds(100));  // standing still: the rest goes to the file
    char buffer[1000];
    SequentialFile::Read got;
    while ((got = spool.read(buffer, sizeof buffer)).size > 0) {
    }
    EXPECT_TRUE(got.error);
    EXPECT_EQ("can't keep the job: No space left on device", spool.failure());
    EXPECT_TRUE(spool.abandoned());
    EXPECT_TRUE(listing.refused()) << "the listing is told at once";
  }
  {
    MemoryPrintSystem system;
    Listing listing("", 1000, true);
    JobSpool spool(listing, system, {});
    EXPECT_FALSE(spool.wait_for_start()) << "an empty document is no job";
    EXPECT_TRUE(spool.complete());
  }
}

}  // namespace
}  // namespace zobira
