// The print job in the sender, between the listing and the print server:
// the document as the listing writes it (the sender's input), given to the
// server as it asks for it. What the server does not take at once waits in
// memory, up to a bound; when that is full the listing waits for room as
// long as the server goes on asking, and what comes while it has not asked
// for `stall` (it stands still, or is not there yet) waits in a job file
// instead, emptied whenever the server has caught up. So the listing never
// waits long on a server that stands still, memory stays bounded, and the
// job file holds only what the server did not take in time.
#ifndef ZOBIRA_PRINTING_JOB_SPOOL_H_
#define ZOBIRA_PRINTING_JOB_SPOOL_H_

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "printing/print_service.h"
#include "printing/print_system.h"

namespace zobira {

class JobSpool : public JobStream {
 public:
  using Clock = std::chrono::steady_clock;
  struct Limits {
    size_t memory = 2 * 1024 * 1024;
    std::chrono::milliseconds stall{1000};
  };

  // Takes the document from `input`, in a thread of its own, until it
  // ends, and shows each piece to `taking` (if given) there as it comes;
  // `input` and `system` must outlive the spool. The server counts as
  // asking from now.
  JobSpool(HelperChannel& input, PrintSystem& system, Limits limits,
           std::function<void(std::string_view)> taking = nullptr);
  // Refuses what is left of the input, and waits for its thread.
  ~JobSpool() override;
  JobSpool(const JobSpool&) = delete;
  JobSpool& operator=(const JobSpool&) = delete;

  bool wait_for_start() override;
  SequentialFile::Read read(char* bytes, size_t limit) override;
  bool complete() override;
  bool abandoned() const override;

  // Why the document could not be kept; empty while it can.
  std::string failure() const;
  // The most the job file held at any time.
  uint64_t most_in_file() const;

 private:
  // A piece of the document: its bytes, or where they are in the file.
  struct Piece {
    std::string bytes;
    uint64_t offset = 0;
    size_t size = 0;
    bool in_file = false;
  };

  void take_input();
  void keep(std::string bytes, std::unique_lock<std::mutex>& lock);
  bool server_asks(Clock::time_point now) const;
  SequentialFile::Read read_file(char* bytes, size_t size);
  void lose(const std::string& why);

  HelperChannel& input_;
  PrintSystem& system_;
  const Limits limits_;
  const std::function<void(std::string_view)> taking_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Piece> pieces_;
  Piece current_;            // the piece being read out
  size_t current_read_ = 0;  // of it
  size_t in_memory_ = 0;     // bytes of the pieces in memory, current_ included
  std::unique_ptr<JobFile> file_;
  uint64_t file_end_ = 0;  // where the next piece in the file goes
  uint64_t in_file_ = 0;   // bytes of the pieces in the file not yet read
  uint64_t most_in_file_ = 0;
  bool asking_ = false;  // the server waits in read()
  Clock::time_point last_asked_;
  bool started_ = false;
  bool ended_ = false;
  bool complete_ = false;
  bool abandoned_ = false;
  bool closing_ = false;
  std::string failure_;
  std::thread reader_;
};

}  // namespace zobira

#endif  // ZOBIRA_PRINTING_JOB_SPOOL_H_
