// The name lists: text files of a count line and then one name a line, read
// in text mode. Every CR is dropped wherever it stands, and a Ctrl-Z ends the
// readable data until the list is rewound.
#ifndef ZOBIRA_PHASES_NAME_LIST_H_
#define ZOBIRA_PHASES_NAME_LIST_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "console/system.h"

namespace zobira {

// Buffer sizes, terminating zero byte included.
constexpr size_t kFileNameSize = 18;  // `firstfile`, `secondfile`
constexpr size_t kTextSize = 20;      // `buffer`, `name1`, `name2`

// Characters one read takes at most, its line end included.
constexpr int kCountLimit = 4;
constexpr int kEntryLimit = 19;

using file_name = char[kFileNameSize];
using list_text = char[kTextSize];

// A list file open for reading, with its own read position and end
// indicator; two lists opened from the same file share neither. The file is
// released when the list is destroyed.
class name_list {
 public:
  // Takes over `file`, read from its start.
  explicit name_list(std::unique_ptr<SequentialFile> file) : file_(std::move(file)) {}
  name_list(const name_list&) = delete;
  name_list& operator=(const name_list&) = delete;

 private:
  int next_char();
  int next_byte();
  bool refill();
  int read_line(char* text, int limit);

  friend int16_t read_count(name_list&, list_text&);
  friend bool read_entry(name_list&, list_text&);
  friend bool at_end(const name_list&);
  friend void rewind_list(name_list&);
  friend std::error_code read_error(const name_list&);

  std::unique_ptr<SequentialFile> file_;
  std::error_code error_;  // the first read of the file that failed
  char bytes_[4096];
  int next_ = 0;             // index of the next byte in bytes_
  int size_ = 0;             // bytes read into bytes_
  bool at_end_ = false;      // a read asked for a character and found none
  bool marked_end_ = false;  // a Ctrl-Z was met since the last rewind
  bool gave_count_ = false;  // a count read has taken a line since opening
};

// Joins initial, "name-", "m" or "f" for `sex` 'M' or 'F', and ".dat":
// Jname-f.dat, -name-m.dat.
void list_file_name(char initial, char sex, file_name& file);

// Opens the list `file` in `directory` (a plain name, no directory part) of
// `system`: the file of exactly that name, or else one whose name differs
// only in the letter case of A to Z. Gives none when there is no such file
// or it cannot be read as a regular file.
std::unique_ptr<name_list> open_list(System& system, const char* file, const char* directory);

// Reads the next line (at most 4 characters) into `buffer` as a count line
// and converts it: white space skipped, one sign, the digits up to the first
// non-digit, 0 without digits. When the read takes nothing, `buffer` stays as
// it was and is converted again; before the list has given any count line
// the count is then 0.
int16_t read_count(name_list& list, list_text& buffer);

// Reads the next line (at most 19 characters) into `entry`, without its line
// end. Returns whether the read took anything; when not, `entry` stays as it
// was.
bool read_entry(name_list& list, list_text& entry);

// Whether a read has asked for a character and found none since the list was
// opened or last rewound.
bool at_end(const name_list& list);

// Why the file could not be read, the first time it could not since the list
// was opened; none while every read went well. A read that fails ends the
// list's readable data there, as its end does.
std::error_code read_error(const name_list& list);

// Back to the first byte, end indicator clear, a Ctrl-Z met forgotten. The
// list is read from the file again, so that it is never held in memory.
void rewind_list(name_list& list);

// Releases the file; `list` is none afterwards.
void close_list(std::unique_ptr<name_list>& list);

// The folder of the lists as the person can find it in a message: its full
// path where it exists, otherwise `directory` as given.
std::string full_path(const std::string& directory);

}  // namespace zobira

#endif  // ZOBIRA_PHASES_NAME_LIST_H_
