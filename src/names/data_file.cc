/*
 * Gathers a data file in memory chunk by chunk and words the errors for a person. Both error lines
 * get the file, folder and purpose from one helper, so they read alike.
 */
#include "names/data_file.h"

#include <memory>
#include <system_error>

#include "phases/name_list.h"

namespace zobira {
namespace {

constexpr size_t kMostBytes = 64 << 20;  // far above the shipped files' half megabyte

std::string where(const std::string& directory, const char* file, const char* what) {
  return std::string(what) + " '" + file + "' in the folder '" + full_path(directory) + "'";
}

}  // namespace

std::optional<std::string> read_data_file(System& system, const std::string& directory,
                                          const char* file, const char* what, std::string& error) {
  std::error_code failure;
  const std::unique_ptr<SequentialFile> opened = system.open_file(directory, file, failure);
  std::string bytes;
  // A read error or an oversized file sets failure, which ends the loop and drops the bytes
  // gathered so far. The size is checked after the append, so a file of exactly kMostBytes still
  // passes.
  while (opened && !failure) {
    char chunk[16384];
    const SequentialFile::Read got = opened->read(chunk, sizeof chunk);
    failure = got.error;
    if (got.size == 0) break;
    bytes.append(chunk, got.size);
    if (bytes.size() > kMostBytes) failure = std::make_error_code(std::errc::file_too_large);
  }
  if (failure) {
    error = "can't read " + where(directory, file, what) + ": " + failure.message();
    return std::nullopt;
  }
  return bytes;
}

std::string damaged_data_file(const std::string& directory, const char* file, const char* what,
                              const std::string& fault) {
  // The line is built as a new string, so read_data can pass its error as the fault and assign the
  // result back to it.
  return where(directory, file, what) + " is damaged: " + fault;
}

}  // namespace zobira
