/*
 * Carries out the system's file, job and helper calls in memory. Opened files read a private copy
 * of the folder's bytes, while a job file shares its bytes with the system, which can thus still
 * list them later. Calls that can fail first look up a matching fault, and open files go back to
 * the system for this on every call.
 */
#include "memory_system.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "console/terminal.h"

namespace zobira {
namespace {

using Call = MemorySystem::Call;

// Job files go by this name in fault lookups, so a fault can be aimed at them alone.
constexpr char kJobName[] = "(job)";

// A file's bytes read from a position, with the faults of its system.
class MemoryFile : public JobFile {
 public:
  MemoryFile(const MemorySystem& system, std::string name, std::shared_ptr<std::string> bytes)
      : system_(system), name_(std::move(name)), bytes_(std::move(bytes)) {}

  // With 10 bytes, a fault after 4 and a limit of 3, the reads give 3 bytes, then 1, then the
  // error. A fault set beyond the end is never reached: reads there give 0 bytes and no error.
  Read read(char* bytes, size_t limit) override {
    size_t end = bytes_->size();
    if (const MemorySystem::Fault* fault = system_.fault_for(Call::kRead, name_)) {
      if (position_ >= fault->after) return {0, std::make_error_code(fault->error)};
      end = std::min(end, fault->after);
    }
    // The inner min keeps the unsigned subtraction from wrapping.
    const size_t size = std::min(limit, end - std::min(end, position_));
    bytes_->copy(bytes, size, position_);
    position_ += size;
    return {size, {}};
  }

  std::error_code rewind() override {
    if (const MemorySystem::Fault* fault = system_.fault_for(Call::kRewind, name_)) {
      return std::make_error_code(fault->error);
    }
    position_ = 0;
    return {};
  }

  std::error_code write(std::string_view bytes) override {
    if (const MemorySystem::Fault* fault = system_.fault_for(Call::kWriteJob, name_)) {
      // Room is counted over the whole job, not per write: with a fault after 5 and 3 bytes
      // present, a write of 4 appends 2 and fails. A write that just fills the room succeeds.
      const size_t room = fault->after - std::min(fault->after, bytes_->size());
      bytes_->append(bytes.substr(0, room));
      return bytes.size() > room ? std::make_error_code(fault->error) : std::error_code();
    }
    bytes_->append(bytes);
    return {};
  }

 private:
  // A reference, so the system must outlive its files; a fault added after opening still takes
  // effect.
  const MemorySystem& system_;
  std::string name_;
  std::shared_ptr<std::string> bytes_;
  size_t position_ = 0;
};

// A helper whose work was done when it started.
class DoneHelper : public Helper {
 public:
  explicit DoneHelper(std::string answer) : answer_(std::move(answer)) {}
  int answer_fd() const override { return -1; }
  bool read_answer() override { return true; }
  bool done() const override { return true; }
  const std::string& answer() const override { return answer_; }

 private:
  std::string answer_;
};

}  // namespace

void MemorySystem::add_file(const std::string& directory, const std::string& name,
                            std::string bytes) {
  folders_[directory][name] = std::move(bytes);
}

void MemorySystem::remove_file(const std::string& directory, const std::string& name) {
  folders_[directory].erase(name);
}

std::vector<std::string> MemorySystem::jobs() const {
  std::vector<std::string> jobs;
  for (const std::shared_ptr<std::string>& job : jobs_) jobs.push_back(*job);
  return jobs;
}

// The first fault added that matches wins over later ones. A signal throws before the caller can
// look at `after`, so that count has no effect there; signal 2 gives status 130.
const MemorySystem::Fault* MemorySystem::fault_for(Call call, const std::string& file) const {
  for (const Fault& fault : faults_) {
    if (fault.call != call || (fault.file != nullptr && fault.file != file)) continue;
    if (fault.signal != 0) throw SessionEnded(128 + fault.signal, "ended by a signal");
    return &fault;
  }
  return nullptr;
}

std::unique_ptr<SequentialFile> MemorySystem::open_file(const std::string& directory,
                                                        const std::string& name,
                                                        std::error_code& error) {
  const auto folder = folders_.find(directory);
  // A missing file is reported before faults are looked up, so a fault on it never shows.
  if (folder == folders_.end() || folder->second.count(name) == 0) {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  if (const Fault* fault = fault_for(Call::kOpenFile, name)) {
    error = std::make_error_code(fault->error);
    return nullptr;
  }
  error.clear();
  // The copy keeps an open file as it was when add_file or remove_file later changes the folder.
  return std::make_unique<MemoryFile>(*this, name,
                                      std::make_shared<std::string>(folder->second.at(name)));
}

std::vector<std::string> MemorySystem::file_names(const std::string& directory) {
  std::vector<std::string> names;
  // There is no error to hand back here, so a failure looks like an empty folder.
  if (fault_for(Call::kFileNames, "") != nullptr) return names;
  for (const auto& [name, bytes] : folders_[directory]) names.push_back(name);
  std::reverse(names.begin(), names.end());  // in no particular order, as a folder gives them
  return names;
}

std::unique_ptr<JobFile> MemorySystem::make_job_file(std::error_code& error) {
  if (const Fault* fault = fault_for(Call::kMakeJobFile, "")) {
    error = std::make_error_code(fault->error);
    return nullptr;
  }
  error.clear();
  // Shared ownership lets jobs() read the bytes after the caller has destroyed the file.
  jobs_.push_back(std::make_shared<std::string>());
  return std::make_unique<MemoryFile>(*this, kJobName, jobs_.back());
}

std::unique_ptr<Helper> MemorySystem::start_helper(Helper::Bond,
                                                   const std::function<std::string()>& work,
                                                   std::error_code& error) {
  const Fault* fault = fault_for(Call::kStartHelper, "");
  // Only helpers that started are counted: with `after` at 2, two start, and every later call
  // fails because the count stays at 2.
  if (fault != nullptr && static_cast<size_t>(helpers_started_) >= fault->after) {
    error = std::make_error_code(fault->error);
    return nullptr;
  }
  error.clear();
  ++helpers_started_;
  // The work runs here, before the caller gets its helper, and whatever it throws goes straight to
  // the caller.
  return std::make_unique<DoneHelper>(work());
}

}  // namespace zobira
