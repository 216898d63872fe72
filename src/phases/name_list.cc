#include "phases/name_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/ascii.h"

namespace zobira {
namespace {

constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;
constexpr char kEndMark = 26;  // Ctrl-Z

bool equal_but_case(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (downcase(*a) != downcase(*b)) return false;
  }
  return *a == *b;
}

// White space, one sign, decimal digits; 0 without digits.
int16_t count_value(const char* text) {
  while (is_white_space(*text)) ++text;
  const bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  int value = 0;
  for (; is_digit(*text) && value < 100000; ++text) value = value * 10 + (*text - '0');
  return static_cast<int16_t>(negative ? -value : value);
}

// Opens `path` for reading if it is a regular file; -1 if not. It opens
// without waiting, so that a FIFO in the list's place cannot hold the
// listing up, and reads with waiting once it knows it has a file.
int open_regular(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The names that may hold the list `file` in `directory`, in the order they
// are tried: the name itself where it exists, otherwise the names equal to
// it but for letter case, in byte order.
std::vector<std::string> candidates(const char* file, const std::string& directory) {
  struct stat status;
  if (::stat((directory + file).c_str(), &status) == 0) return {file};
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      if (equal_but_case(entry->d_name, file)) names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

name_list::~name_list() { ::close(fd_); }

// Reads the next bytes of the file into the buffer; false at its end or on
// a read error. A read of read(2) cut short by a signal is not tried again:
// only a signal that ends the session gets through outside the waits, and a
// read that never answers must not hold that end up.
bool name_list::refill() {
  const long got = read_ ? read_(fd_, bytes_, sizeof bytes_) : ::read(fd_, bytes_, sizeof bytes_);
  if (got <= 0) return false;
  size_ = static_cast<int>(got);
  next_ = 0;
  return true;
}

// The next byte of the file, or EOF at its end or on a read error.
inline int name_list::next_byte() {
  if (next_ == size_ && !refill()) return EOF;
  return static_cast<unsigned char>(bytes_[next_++]);
}

// The next character of the text, or EOF when none is left: the end of the
// file, a Ctrl-Z, or a read error. CR bytes never arrive.
inline int name_list::next_char() {
  if (at_end_ || marked_end_) return EOF;
  for (;;) {
    const int c = next_byte();
    if (c == kCarriageReturn) continue;
    if (c == kEndMark) marked_end_ = true;
    return c == kEndMark ? EOF : c;
  }
}

// Takes characters up to and including a line end, at most `limit` of them,
// into `text` (zero-ended) and returns how many. When it takes none, `text`
// is left as it was and the end indicator is set.
int name_list::read_line(char* text, int limit) {
  char line[kTextSize];
  int taken = 0;
  while (taken < limit) {
    const int c = next_char();
    if (c == EOF) {
      at_end_ = true;
      break;
    }
    line[taken++] = static_cast<char>(c);
    if (c == kLineFeed) break;
  }
  if (taken > 0) {
    std::memcpy(text, line, static_cast<size_t>(taken));
    text[taken] = '\0';
  }
  return taken;
}

void list_file_name(char initial, char sex, file_name& file) {
  std::snprintf(file, sizeof file, "%cname-%c.dat", initial, sex == 'M' ? 'm' : 'f');
}

std::unique_ptr<name_list> open_list(const char* file, const char* directory,
                                     const ReadFile& read) {
  if (*file == '\0' || std::strchr(file, '/') != nullptr) return nullptr;
  const std::string folder = std::string(directory) + "/";
  for (const std::string& name : candidates(file, folder)) {
    const int fd = open_regular(folder + name);
    if (fd >= 0) return std::make_unique<name_list>(fd, read);
  }
  return nullptr;
}

int16_t read_count(name_list& list, list_text& buffer) {
  if (list.read_line(buffer, kCountLimit) > 0) list.gave_count_ = true;
  return list.gave_count_ ? count_value(buffer) : 0;
}

bool read_entry(name_list& list, list_text& entry) {
  const int taken = list.read_line(entry, kEntryLimit);
  if (taken > 0 && entry[taken - 1] == kLineFeed) entry[taken - 1] = '\0';
  return taken > 0;
}

bool at_end(const name_list& list) { return list.at_end_; }

void rewind_list(name_list& list) {
  ::lseek(list.fd_, 0, SEEK_SET);
  list.next_ = 0;
  list.size_ = 0;
  list.at_end_ = false;
  list.marked_end_ = false;
}

void close_list(std::unique_ptr<name_list>& list) { list.reset(); }

}  // namespace zobira
