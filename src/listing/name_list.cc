#include "listing/name_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace zobira {
namespace {

constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;
constexpr char kEndMark = 26;  // Ctrl-Z

bool is_white_space(char c) { return c == ' ' || (c >= 9 && c <= 13); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_but_case(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (ascii_lower(*a) != ascii_lower(*b)) return false;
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

// Opens `path` read-only; -1 unless it is a regular file that can be read.
// It opens without waiting, so that a FIFO in the list's place cannot hold
// the listing up, and reads with waiting once it knows it has a file.
int open_regular(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    errno = EISDIR;  // found, but not a file to read
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Names in `directory` equal to `file` but for letter case, in byte order.
std::vector<std::string> names_but_case(const char* file, const char* directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory);
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    if (equal_but_case(entry->d_name, file)) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

name_list::name_list(int fd) : fd_(fd) {}

name_list::~name_list() { ::close(fd_); }

int name_list::next_char() {
  for (;;) {
    if (at_end_ || marked_end_) return -1;
    if (next_ == data_size_ && !refill()) return -1;
    const char c = data_[next_++];
    if (c == kEndMark) marked_end_ = true;
    if (c != kCarriageReturn && c != kEndMark) return static_cast<unsigned char>(c);
  }
}

bool name_list::refill() {
  const off_t offset = data_offset_ + static_cast<off_t>(data_size_);
  ssize_t got;
  do {
    got = ::pread(fd_, data_, kBufferSize, offset);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return false;
  data_offset_ = offset;
  data_size_ = static_cast<size_t>(got);
  next_ = 0;
  return true;
}

int name_list::take_buffered_line(char* text, int limit) {
  if (at_end_ || marked_end_) return 0;
  const char* start = data_ + next_;
  const size_t span = std::min(data_size_ - next_, static_cast<size_t>(limit));
  size_t length = 0;
  while (length < span) {
    const char c = start[length++];
    if (c == kLineFeed) break;
    if (c == kCarriageReturn || c == kEndMark) return 0;
  }
  if (length < static_cast<size_t>(limit) && (length == 0 || start[length - 1] != kLineFeed)) {
    return 0;  // the line goes on past the buffer
  }
  // A copy of fixed size costs no guess at the line's length; what it takes
  // beyond the line lies behind the zero byte.
  std::memcpy(text, start, next_ + kTextSize <= kBufferSize ? kTextSize : length);
  text[length] = '\0';
  next_ += length;
  return static_cast<int>(length);
}

int name_list::read_line(char* text, int limit) {
  if (const int taken = take_buffered_line(text, limit)) return taken;
  char line[kTextSize];
  int taken = 0;
  while (taken < limit) {
    const int c = next_char();
    if (c < 0) {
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
  const char name[] = {initial, 'n', 'a', 'm', 'e', '-', sex == 'M' ? 'm' : 'f',
                       '.',     'd', 'a', 't', '\0'};
  static_assert(sizeof name <= sizeof file);
  std::memcpy(file, name, sizeof name);
}

std::unique_ptr<name_list> open_list(const char* file, const char* directory) {
  if (*file == '\0' || std::strchr(file, '/') != nullptr) return nullptr;
  const std::string folder = std::string(directory) + "/";
  int fd = open_regular(folder + file);
  if (fd < 0 && errno == ENOENT) {
    for (const std::string& name : names_but_case(file, directory)) {
      if ((fd = open_regular(folder + name)) >= 0) break;
    }
  }
  if (fd < 0) return nullptr;
  return std::unique_ptr<name_list>(new name_list(fd));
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
  // While the buffer holds the start of the file (a list that fits in it),
  // the list is read again from the buffer.
  if (list.data_offset_ != 0) {
    list.data_offset_ = 0;
    list.data_size_ = 0;
  }
  list.next_ = 0;
  list.at_end_ = false;
  list.marked_end_ = false;
}

void close_list(std::unique_ptr<name_list>& list) { list.reset(); }

}  // namespace zobira
