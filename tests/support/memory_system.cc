/*
 * Serves files from folders held in memory and makes chosen calls fail. Opening a file gives a
 * reader over a copy of its bytes, and each read or rewind asks the system again for a matching
 * fault, so one set after the opening still counts. The reader holds a reference to the system,
 * which must outlive it.
 */
#include "memory_system.h"

#include <algorithm>
#include <utility>

#include "console/terminal.h"

namespace zobira {
namespace {

using Call = MemorySystem::Call;

// A file's bytes read from a position, with the faults of its system.
class MemoryFile : public SequentialFile {
 public:
  MemoryFile(const MemorySystem& system, std::string name, std::shared_ptr<std::string> bytes)
      : system_(system), name_(std::move(name)), bytes_(std::move(bytes)) {}

  Read read(char* bytes, size_t limit) override {
    size_t end = bytes_->size();
    if (const MemorySystem::Fault* fault = system_.fault_for(Call::kRead, name_)) {
      // With `after` 5 on a 12-byte file, a read of 8 gives 5 bytes and the next fails. With
      // `after` 20 the position stops at 12, so no read fails.
      if (position_ >= fault->after) return {0, std::make_error_code(fault->error)};
      end = std::min(end, fault->after);
    }
    // At the end of the file this is 0, returned without an error.
    const size_t size = std::min(limit, end - std::min(end, position_));
    bytes_->copy(bytes, size, position_);
    position_ += size;
    return {size, {}};
  }

  std::error_code rewind() override {
    if (const MemorySystem::Fault* fault = system_.fault_for(Call::kRewind, name_)) {
      // A failed rewind leaves the position where it was.
      return std::make_error_code(fault->error);
    }
    position_ = 0;
    return {};
  }

 private:
  const MemorySystem& system_;
  std::string name_;
  std::shared_ptr<std::string> bytes_;
  size_t position_ = 0;
};

}  // namespace

void MemorySystem::add_file(const std::string& directory, const std::string& name,
                            std::string bytes) {
  folders_[directory][name] = std::move(bytes);
}

void MemorySystem::remove_file(const std::string& directory, const std::string& name) {
  folders_[directory].erase(name);
}

const MemorySystem::Fault* MemorySystem::fault_for(Call call, const std::string& file) const {
  for (const Fault& fault : faults_) {
    // The first matching fault set wins; a later one for the same call and file is not reached.
    if (fault.call != call || (fault.file != nullptr && fault.file != file)) continue;
    // Signal 2 gives status 130.
    if (fault.signal != 0) throw SessionEnded(128 + fault.signal, "ended by a signal");
    return &fault;
  }
  return nullptr;
}

std::unique_ptr<SequentialFile> MemorySystem::open_file(const std::string& directory,
                                                        const std::string& name,
                                                        std::error_code& error) {
  const auto folder = folders_.find(directory);
  // A missing file is reported before faults are looked up, so a signal set for it does not fire.
  if (folder == folders_.end() || folder->second.count(name) == 0) {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return nullptr;
  }
  if (const Fault* fault = fault_for(Call::kOpenFile, name)) {
    error = std::make_error_code(fault->error);
    return nullptr;
  }
  error.clear();
  // The copy keeps open readers unchanged when the file is replaced or removed.
  return std::make_unique<MemoryFile>(*this, name,
                                      std::make_shared<std::string>(folder->second.at(name)));
}

std::vector<std::string> MemorySystem::file_names(const std::string& directory) {
  std::vector<std::string> names;
  // The fault's error is dropped: the caller sees only an empty list. A fault that names a file
  // does not match here.
  if (fault_for(Call::kFileNames, "") != nullptr) return names;
  for (const auto& [name, bytes] : folders_[directory]) names.push_back(name);
  std::reverse(names.begin(), names.end());  // in no particular order, as a folder gives them
  return names;
}

}  // namespace zobira
