#include "phases/name_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

// The names that may hold the list `file` in `directory`, in the order they
// are tried, after the name itself where nothing has that name: the names
// equal to it but for letter case, in byte order.
std::vector<std::string> other_cases(System& system, const char* file, const char* directory) {
  std::vector<std::string> names;
  for (std::string& name : system.file_names(directory)) {
    if (equal_but_case(name.c_str(), file) && name != file) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Reads the next bytes of the file into the buffer; false at its end or
// when the read fails.
bool name_list::refill() {
  const SequentialFile::Read got = file_->read(bytes_, sizeof bytes_);
  if (got.error && !error_) error_ = got.error;
  if (got.size == 0) return false;
  size_ = static_cast<int>(got.size);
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

std::unique_ptr<name_list> open_list(System& system, const char* file, const char* directory) {
  if (*file == '\0' || std::strchr(file, '/') != nullptr) return nullptr;
  std::error_code error;
  std::unique_ptr<SequentialFile> found = system.open_file(directory, file, error);
  if (error == std::errc::no_such_file_or_directory) {
    for (const std::string& name : other_cases(system, file, directory)) {
      found = system.open_file(directory, name, error);
      if (found) break;
    }
  }
  if (!found) return nullptr;
  return std::make_unique<name_list>(std::move(found));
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

std::error_code read_error(const name_list& list) { return list.error_; }

void rewind_list(name_list& list) {
  const std::error_code error = list.file_->rewind();
  if (error && !list.error_) list.error_ = error;
  list.next_ = 0;
  list.size_ = 0;
  list.at_end_ = false;
  list.marked_end_ = false;
}

void close_list(std::unique_ptr<name_list>& list) { list.reset(); }

std::string full_path(const std::string& directory) {
  std::error_code error;
  const std::filesystem::path full =
      std::filesystem::weakly_canonical(std::filesystem::absolute(directory, error), error);
  return error || full.empty() ? directory : full.string();
}

}  // namespace zobira
