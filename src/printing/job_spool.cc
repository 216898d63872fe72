/*
 * Passes a print job from the helper's input to the print server through a queue of pieces. A
 * thread of its own runs take_input(), which queues what it reads through keep(); the server's
 * side takes the bytes out in the same order with read(). Pieces wait in memory or, when that is
 * full and the server has stopped asking, in a file. Both sides share their state under mutex_ and
 * wake each other through changed_, and a failure on either side stops both.
 */
#include "printing/job_spool.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zobira {
namespace {

constexpr size_t kPiece = 64 * 1024;

}  // namespace

JobSpool::JobSpool(HelperChannel& input, PrintSystem& system, Limits limits,
                   std::function<void(std::string_view)> taking)
    : input_(input),
      system_(system),
      limits_(limits),
      taking_(std::move(taking)),
      last_asked_(Clock::now()) {
  // Started last, since the thread uses the other members at once.
  reader_ = std::thread([this] { take_input(); });
}

JobSpool::~JobSpool() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
    changed_.notify_all();
  }
  // changed_ wakes a thread that waits in keep(); one inside input_.read() depends on this refusal
  // to come back, so it has to precede the join.
  input_.refuse_input();
  reader_.join();
}

void JobSpool::take_input() {
  for (;;) {
    std::string bytes(kPiece, '\0');
    const size_t got = input_.read(bytes.data(), bytes.size());
    if (got == 0) break;
    bytes.resize(got);
    if (taking_) taking_(bytes);
    std::unique_lock<std::mutex> lock(mutex_);
    keep(std::move(bytes), lock);
    if (closing_) return;
    if (!failure_.empty()) {
      lock.unlock();
      input_.refuse_input();
      return;
    }
  }
  // A read of nothing ends the loop whether or not the input came to its proper end; input_ended()
  // decides whether the job is complete.
  const bool whole = input_.input_ended();
  const std::lock_guard<std::mutex> lock(mutex_);
  ended_ = true;
  complete_ = whole && failure_.empty();
  abandoned_ = abandoned_ || !complete_;
  changed_.notify_all();
}

// Whether the server has asked for bytes lately enough to be waited for.
bool JobSpool::server_asks(Clock::time_point now) const {
  return asking_ || now - last_asked_ < limits_.stall;
}

// Puts `bytes` after the pieces that wait: in memory where there is room,
// once the server has made room if it goes on asking, else in the file.
void JobSpool::keep(std::string bytes, std::unique_lock<std::mutex>& lock) {
  // Empty memory takes a piece of any size. Otherwise the limit holds: with 100000 bytes allowed
  // and 65536 waiting, another 65536 find no room.
  const auto room = [&] { return in_memory_ == 0 || in_memory_ + bytes.size() <= limits_.memory; };
  while (!room() && !closing_ && server_asks(Clock::now())) {
    // While the server is inside a read the wait is renewed; otherwise it lasts until the last
    // read is limits_.stall old.
    changed_.wait_until(lock, asking_ ? Clock::now() + limits_.stall : last_asked_ + limits_.stall);
  }
  if (closing_) return;
  Piece piece;
  piece.size = bytes.size();
  if (room()) {
    in_memory_ += piece.size;
    piece.bytes = std::move(bytes);
  } else {
    if (!file_) {
      std::error_code error;
      file_ = system_.make_job_file(error);
      if (!file_) return lose("can't make a file for the job: " + error.message());
    }
    if (const std::error_code error = file_->write_at(file_end_, bytes)) {
      return lose("can't keep the job: " + error.message());
    }
    piece.in_file = true;
    piece.offset = file_end_;
    file_end_ += piece.size;
    in_file_ += piece.size;
    most_in_file_ = std::max(most_in_file_, in_file_);
  }
  pieces_.push_back(std::move(piece));
  started_ = true;
  changed_.notify_all();
}

// The caller holds mutex_, which must not be locked again here.
void JobSpool::lose(const std::string& why) {
  failure_ = why;
  abandoned_ = true;
  changed_.notify_all();
}

bool JobSpool::wait_for_start() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return started_ || ended_ || !failure_.empty(); });
  return started_ && failure_.empty();
}

SequentialFile::Read JobSpool::read(char* bytes, size_t limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  asking_ = true;
  changed_.notify_all();
  while (current_read_ == current_.size && pieces_.empty() && !ended_ && failure_.empty()) {
    changed_.wait(lock);
  }
  asking_ = false;
  last_asked_ = Clock::now();
  // A failure outranks pieces that still wait. Zero bytes without an error mean the end, even of
  // an input that was cut off, so complete() has to tell the two apart.
  if (!failure_.empty()) return {0, std::make_error_code(std::errc::io_error)};
  if (current_read_ == current_.size) {
    if (pieces_.empty()) return {0, {}};
    current_ = std::move(pieces_.front());
    current_read_ = 0;
    pieces_.pop_front();
  }
  const size_t size = std::min(limit, current_.size - current_read_);
  if (current_.in_file) return read_file(bytes, size);
  std::memcpy(bytes, current_.bytes.data() + current_read_, size);
  current_read_ += size;
  if (current_read_ == current_.size) {
    // A piece gives up its room only when read to its end, since its bytes are held until then.
    in_memory_ -= current_.size;
    current_ = Piece();
    current_read_ = 0;
    changed_.notify_all();  // room
  }
  return {size, {}};
}

// Reads `size` bytes of the current piece, which is in the file; once the
// server has caught up with the file, it is emptied and used again from its
// start.
SequentialFile::Read JobSpool::read_file(char* bytes, size_t size) {
  const SequentialFile::Read got = file_->read_at(current_.offset + current_read_, bytes, size);
  if (got.error || got.size == 0) {
    lose("can't read the job back: " +
         (got.error ? got.error.message() : std::string("its file is shorter")));
    return {0, std::make_error_code(std::errc::io_error)};
  }
  in_file_ -= got.size;
  current_read_ += got.size;
  // in_file_ counts the bytes not yet read back, so at zero no waiting piece refers to the file
  // and offsets can restart. If emptying it fails, these bytes are still handed over and the next
  // read reports the error.
  if (in_file_ == 0) {
    file_end_ = 0;
    if (const std::error_code error = file_->clear()) {
      lose("can't empty the job's file: " + error.message());
    }
  }
  return {got.size, {}};
}

bool JobSpool::complete() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return complete_;
}

bool JobSpool::abandoned() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return abandoned_;
}

std::string JobSpool::failure() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return failure_;
}

uint64_t JobSpool::most_in_file() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return most_in_file_;
}

}  // namespace zobira
