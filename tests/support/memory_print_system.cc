/*
 * Plays the print system in memory: environment, folders, logs and job sizes sit in one
 * MemoryPrintSystem under its mutex, and the files, logs and helpers it hands out refer back to
 * it, so it must outlive them. Most calls first ask fault_for() whether a test wants them to fail.
 * A helper is no process or thread of its own: it gathers its input, then runs its work once, in
 * the thread that ends the input, waits for the answer or destroys the helper.
 */
#include "memory_print_system.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

namespace zobira {
namespace {

using Call = MemoryPrintSystem::Call;

// Its own mutex is taken before the system's, which fault_for() and count_written() lock; taking
// them the other way round could deadlock.
class MemoryJobFile : public JobFile {
 public:
  MemoryJobFile(MemoryPrintSystem& system, size_t index) : system_(system), index_(index) {}

  std::error_code write_at(uint64_t offset, std::string_view bytes) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::error_code error;
    if (const MemoryPrintSystem::Fault* fault = system_.fault_for(Call::kWriteJob)) {
      // The fault's `after` is how many bytes the file takes in all. With after 10 and 8 written,
      // a write of 5 stores 2 and returns the error; the next one stores nothing.
      const size_t room = fault->after - std::min(fault->after, written_);
      if (bytes.size() > room) error = std::make_error_code(fault->error);
      bytes = bytes.substr(0, room);
    }
    // Growing first lets a write land past the end, where replace() alone would throw. With 3
    // bytes held, 2 bytes at offset 5 make 7, the gap filled with zeros.
    if (bytes_.size() < offset + bytes.size()) bytes_.resize(offset + bytes.size());
    bytes_.replace(offset, bytes.size(), bytes);
    written_ += bytes.size();
    system_.count_written(index_, bytes.size());
    return error;
  }

  SequentialFile::Read read_at(uint64_t offset, char* bytes, size_t limit) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    // At or past the end a read gives size 0 without an error; copy() would throw for an offset
    // past it.
    if (offset >= bytes_.size()) return {0, {}};
    const size_t size = bytes_.copy(bytes, limit, offset);
    return {size, {}};
  }

  std::error_code clear() override {
    const std::lock_guard<std::mutex> lock(mutex_);
    // written_ and the system's count stay, so clearing gives a faulty file no new room.
    bytes_.clear();
    return {};
  }

 private:
  MemoryPrintSystem& system_;
  const size_t index_;
  std::mutex mutex_;
  std::string bytes_;
  size_t written_ = 0;
};

// Lines go straight to the system under the log's path, "" being the system log, so they remain
// when this object is gone.
class MemoryLog : public LogFile {
 public:
  MemoryLog(MemoryPrintSystem& system, std::string path)
      : system_(system), path_(std::move(path)) {}
  std::error_code add(std::string_view line) override {
    system_.add_line(path_, std::string(line));
    return {};
  }

 private:
  MemoryPrintSystem& system_;
  std::string path_;
};

// A helper's side of its input and answer, once its input is all there is.
class MemoryChannel : public HelperChannel {
 public:
  MemoryChannel(const std::string& input, bool ended) : input_(input), ended_(ended) {}

  size_t read(char* bytes, size_t limit) override {
    if (refused_) return 0;
    const size_t size = input_.copy(bytes, limit, std::min(position_, input_.size()));
    position_ += size;
    return size;
  }
  // False when the work runs before end_input(): reads then come to 0 though the input was never
  // ended, which is how the work can tell a cut-off input from a whole one.
  bool input_ended() override { return ended_ && !refused_; }
  void refuse_input() override { refused_ = true; }
  void tell(std::string_view text) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    told_ += text;
  }
  std::string told() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return told_;
  }

 private:
  // Refers to the helper's own string, which does not change while the work runs.
  const std::string& input_;
  size_t position_ = 0;
  const bool ended_;
  std::atomic<bool> refused_ = false;
  mutable std::mutex mutex_;
  std::string told_;
};

// The first `lines` lines of `answer`, the last of them perhaps without its
// line end.
std::string first_lines(const std::string& answer, size_t lines) {
  size_t end = 0;
  for (size_t line = 0; line < lines && end < answer.size(); ++line) {
    const size_t next = answer.find('\n', end);
    end = next == std::string::npos ? answer.size() : next + 1;
  }
  return answer.substr(0, end);
}

class MemoryHelper : public Helper {
 public:
  MemoryHelper(MemoryPrintSystem& system, Bond bond, Work work)
      : system_(system), bond_(bond), work_(std::move(work)) {}
  // A helper dropped without end_input() or wait_answer() still does its work, on an input that
  // has not ended.
  ~MemoryHelper() override { run(); }

  std::error_code write(std::string_view bytes) override {
    if (gone_) return std::make_error_code(std::errc::broken_pipe);
    if (const MemoryPrintSystem::Fault* fault = system_.fault_for(Call::kWriteHelper)) {
      // What fits is taken, but once gone_ is set the work never runs, so the answer stays empty.
      // This write returns the fault's error, later ones broken_pipe.
      const size_t room = fault->after - std::min(fault->after, input_.size());
      if (bytes.size() > room) {
        input_.append(bytes.substr(0, room));
        gone_ = true;  // and says nothing
        return std::make_error_code(fault->error);
      }
    }
    input_.append(bytes);
    return {};
  }

  void end_input() override {
    // Does nothing if wait_answer() already ran the work, so the input has to be ended before the
    // answer is waited for.
    ended_ = true;
    run();
  }

  bool wait_answer(Clock::time_point deadline) override {
    run();
    shown_ = answer_;
    const MemoryPrintSystem::Fault* fault = system_.fault_for(Call::kAnswer);
    // Only a detached helper's answer can be held back, and `after` counts its lines. With after
    // 1, the answer "a\nb\n" shows "a\n", and the wait lasts until the deadline and returns false.
    // The work itself has run in full by then.
    if (fault != nullptr && bond_ == Bond::kDetached) {
      shown_ = first_lines(answer_, fault->after);
      if (shown_ != answer_) {
        std::this_thread::sleep_until(deadline);  // nothing more comes in time
        return false;
      }
    }
    return true;
  }

  const std::string& answer() const override { return shown_; }

 private:
  void run() {
    if (ran_ || gone_) return;
    ran_ = true;
    MemoryChannel channel(input_, ended_);
    try {
      work_(channel);
    } catch (...) {
      // Added to whatever the work told before it threw. Catching everything also keeps an
      // exception of the work from leaving the destructor.
      channel.tell("unexpected failure");
    }
    answer_ = channel.told();
  }

  MemoryPrintSystem& system_;
  const Bond bond_;
  Work work_;
  std::string input_;
  bool ended_ = false;
  bool ran_ = false;
  bool gone_ = false;  // took no more input and will say nothing
  std::string answer_;
  std::string shown_;  // what has come of the answer in time
};

}  // namespace

MemoryPrintSystem::MemoryPrintSystem() { environment_["HOME"] = "/home/ann"; }

void MemoryPrintSystem::set_environment(const std::string& name, std::optional<std::string> value) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (value) {
    environment_[name] = *value;
  } else {
    environment_.erase(name);
  }
}

void MemoryPrintSystem::fail(Fault fault) {
  const std::lock_guard<std::mutex> lock(mutex_);
  faults_.push_back(fault);
}

std::vector<std::string> MemoryPrintSystem::log(const std::string& path) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto found = logs_.find(path);
  return found == logs_.end() ? std::vector<std::string>() : found->second;
}

std::vector<std::string> MemoryPrintSystem::system_log() const { return log(""); }

std::vector<size_t> MemoryPrintSystem::job_files() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return job_files_;
}

const MemoryPrintSystem::Fault* MemoryPrintSystem::fault_for(Call call,
                                                             const std::string& path) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  for (const Fault& fault : faults_) {
    // The first fault added wins, and one with a null path fits every path.
    if (fault.call == call && (fault.path == nullptr || fault.path == path)) return &fault;
  }
  return nullptr;
}

void MemoryPrintSystem::add_line(const std::string& path, std::string line) {
  const std::lock_guard<std::mutex> lock(mutex_);
  logs_[path].push_back(std::move(line));
}

void MemoryPrintSystem::count_written(size_t job, size_t bytes) {
  const std::lock_guard<std::mutex> lock(mutex_);
  job_files_[job] += bytes;
}

std::optional<std::string> MemoryPrintSystem::environment(const char* name) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto found = environment_.find(name);
  if (found == environment_.end()) return std::nullopt;
  return found->second;
}

std::error_code MemoryPrintSystem::make_folder(const std::string& path) {
  // fault_for() locks mutex_ itself, so it has to be asked before the lock below is taken.
  if (const Fault* fault = fault_for(Call::kMakeFolder, path)) {
    return std::make_error_code(fault->error);
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  folders_.insert(path);
  return {};
}

std::unique_ptr<LogFile> MemoryPrintSystem::open_log(const std::string& path,
                                                     std::error_code& error) {
  if (const Fault* fault = fault_for(Call::kOpenLog, path)) {
    error = std::make_error_code(fault->error);
    return nullptr;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Just the folder directly above the log counts, and make_folder() records no parents:
    // "/a/b/log" needs "/a/b" to have been made, whatever was done for "/a".
    if (folders_.count(path.substr(0, path.rfind('/'))) == 0) {
      error = std::make_error_code(std::errc::no_such_file_or_directory);
      return nullptr;
    }
  }
  error.clear();
  return std::make_unique<MemoryLog>(*this, path);
}

std::unique_ptr<LogFile> MemoryPrintSystem::open_system_log(std::error_code& error) {
  if (const Fault* fault = fault_for(Call::kOpenSystemLog)) {
    error = std::make_error_code(fault->error);
    return nullptr;
  }
  error.clear();
  return std::make_unique<MemoryLog>(*this, "");
}

std::unique_ptr<JobFile> MemoryPrintSystem::make_job_file(std::error_code& error) {
  if (const Fault* fault = fault_for(Call::kMakeJobFile)) {
    error = std::make_error_code(fault->error);
    return nullptr;
  }
  error.clear();
  const std::lock_guard<std::mutex> lock(mutex_);
  // Entries are never removed, so the index handed to the file stays right and its count can be
  // read after the file is gone.
  job_files_.push_back(0);
  return std::make_unique<MemoryJobFile>(*this, job_files_.size() - 1);
}

std::unique_ptr<Helper> MemoryPrintSystem::start_helper(Helper::Bond bond, const Helper::Work& work,
                                                        std::error_code& error) {
  const Fault* fault = fault_for(Call::kStartHelper);
  // Here `after` is how many helpers start before the failures begin: with 1, the first starts and
  // each later one fails, since a failed start is not counted.
  if (fault != nullptr && helpers_started_ >= fault->after) {
    error = std::make_error_code(fault->error);
    return nullptr;
  }
  error.clear();
  ++helpers_started_;
  return std::make_unique<MemoryHelper>(*this, bond, work);
}

}  // namespace zobira
