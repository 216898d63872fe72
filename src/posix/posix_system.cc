/*
 * Passes file requests on to the POSIX file functions, adding the read call chosen at
 * construction.
 */
#include "posix/posix_system.h"

#include "posix/posix_files.h"

namespace zobira {

PosixSystem::PosixSystem(Waiting* waiting) {
  if (waiting != nullptr) {
    // Opened files keep a copy of this call, so `waiting` must outlive them too; without it, read_
    // stays empty.
    read_ = [waiting](int fd, char* bytes, size_t size) { return waiting->read(fd, bytes, size); };
  }
}

std::unique_ptr<SequentialFile> PosixSystem::open_file(const std::string& directory,
                                                       const std::string& name,
                                                       std::error_code& error) {
  return open_regular_file(directory, name, read_, error);
}

std::vector<std::string> PosixSystem::file_names(const std::string& directory) {
  return folder_names(directory);
}

}  // namespace zobira
