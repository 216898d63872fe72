// The listing phase alone on generated lists of N = 2, 100 and 999 names
// each, in every iteration next to yardsticks that are real limits of the
// same destination, measured in turn on the same bytes:
//
//   ListingToMemory/N   the listing to a printer that copies every byte into
//                       one buffer, against memcpy of the same bytes into it;
//   ListingToPrinter/N  the listing through the real print path, the CUPS
//                       printer handing its document to its sender (a
//                       process of its own) while it writes it, the sender
//                       giving it to a server that reads it and keeps
//                       nothing, against write(2) calls of 64 KiB of the
//                       same bytes into a unix socket that another process
//                       reads;
//   ListingToScreen/N   the listing to the screen, every frame drawn by the
//                       screen painter for xterm-256color into a pseudo-
//                       terminal that a thread reads, against `cat` of the
//                       same terminal bytes (from a file) through a pseudo-
//                       terminal read the same way;
//   CursesToScreen/N    the same frames drawn by curses instead of the
//                       painter, for the choice of drawing path.
//
// Counters: "of_X" is the listing's rate as a share of yardstick X (0.5 for
// half), "X_bytes_per_second" the yardstick's own rate.
//
//   build/zobira_bench [--benchmark_repetitions=5 ...]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bench_lists.h"
#include "curses_drawing.h"
#include "fake_print_service.h"
#include "memory_printer.h"
#include "printing/cups_printer.h"
#include "printing/posix_print_system.h"

namespace zobira {
namespace {

constexpr size_t kCopyChunk = 64 * 1024;
constexpr char kTerm[] = "xterm-256color";

// Generated lists of range(0) names each, and the bytes their listing prints.
struct Lists {
  explicit Lists(const benchmark::State& state) {
    write_generated_lists(lists.path(), static_cast<int>(state.range(0)));
    AnyKeyTerminal terminal;
    list_generated(lists, 'P', terminal, printed);
  }
  const std::string& bytes() const { return printed.bytes(); }

  TestFolder lists;
  MemoryPrinter printed;
};

// A printer that copies every byte into a buffer made large enough once.
class BufferPrinter : public Printer {
 public:
  explicit BufferPrinter(size_t size) : buffer_(size) {}
  void text(std::string_view bytes) override { copy(bytes); }
  void layout(std::string_view bytes) override { copy(bytes); }
  void copy(std::string_view bytes) {
    std::memcpy(buffer_.data() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  void clear() { size_ = 0; }
  size_t size() const { return size_; }
  const char* data() const { return buffer_.data(); }

 private:
  std::vector<char> buffer_;
  size_t size_ = 0;
};

// Writes all of `bytes` to `fd` in writes of at most `chunk` bytes.
bool write_all(int fd, std::string_view bytes, size_t chunk) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), std::min(chunk, bytes.size()));
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Starts `argv` with `fd` as its standard input (`target` STDIN_FILENO) or
// output; -1 when it could not be started.
pid_t spawn_with(const std::vector<std::string>& argv, int fd, int target) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, target);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

bool exited_well(pid_t pid) {
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// The memcpy yardstick: `bytes` copied into `into` in pieces of 64 KiB.
void copy_plainly(std::string_view bytes, BufferPrinter& into) {
  into.clear();
  for (std::string_view left = bytes; !left.empty();) {
    const std::string_view chunk = left.substr(0, kCopyChunk);
    into.copy(chunk);
    left.remove_prefix(chunk.size());
  }
  benchmark::DoNotOptimize(into.data());
  benchmark::ClobberMemory();
}

// Where the printer benchmark prints: the printer to measure, made fresh
// for each listing, whose sender hands every job to a print server that
// reads it and keeps nothing (the server's own work is not the program's),
// and the same kind of destination given the bytes by plain write(2) calls.
// Another printer is measured by another destination beside this one.
class PrinterDestination {
 public:
  std::unique_ptr<Printer> printer() {
    return std::make_unique<CupsPrinter>(system_, waiting_, server_);
  }
  // Ends the job, once the sender has read it all; false when it failed.
  bool finish(Printer& printer) {
    const std::vector<CupsPrinter::Report> reports = static_cast<CupsPrinter&>(printer).finish();
    return std::none_of(reports.begin(), reports.end(),
                        [](const CupsPrinter::Report& report) { return report.failed; });
  }

  // The bytes by write(2) calls of 64 KiB into a unix socket that a process
  // of its own reads to the end, as the sender reads the printer's.
  bool write_plainly(std::string_view bytes) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
    const pid_t reader = fork();
    if (reader == 0) {
      close(fds[0]);
      char buffer[kCopyChunk];
      while (read(fds[1], buffer, sizeof buffer) > 0) {
      }
      _exit(0);
    }
    close(fds[1]);
    const bool written = reader > 0 && write_all(fds[0], bytes, kCopyChunk);
    close(fds[0]);
    return exited_well(reader) && written;
  }

 private:
  const FakePrintService server_;
  Waiting waiting_;
  PosixPrintSystem system_{waiting_};
};

// A pseudo-terminal in raw mode, as the program sets its terminal, whose
// other side a thread reads as fast as it can, throwing the bytes away
// unless asked to keep them.
class DrainedPty {
 public:
  explicit DrainedPty(bool keep = false) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios mode{};
    tcgetattr(terminal_, &mode);
    cfmakeraw(&mode);
    tcsetattr(terminal_, TCSANOW, &mode);
    reader_ = std::thread([this, keep] {
      char buffer[64 * 1024];
      for (;;) {
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) return;  // EIO once every side of the terminal is closed
        received_ += static_cast<size_t>(got);
        if (keep) kept_.append(buffer, static_cast<size_t>(got));
      }
    });
  }
  ~DrainedPty() {
    close_terminal();
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) close(master_);
  }

  // The terminal side, to write to; -1 when there is none.
  int terminal() const { return terminal_; }
  void close_terminal() {
    if (terminal_ >= 0) close(terminal_);
    terminal_ = -1;
  }
  // Closes the terminal side and waits until everything written is read;
  // returns the bytes read.
  size_t drain() {
    close_terminal();
    if (reader_.joinable()) reader_.join();
    return received_;
  }
  // What was read, when kept; valid after drain().
  const std::string& kept() const { return kept_; }

 private:
  int master_ = -1;
  int terminal_ = -1;
  std::thread reader_;
  size_t received_ = 0;
  std::string kept_;
};

using Clock = std::chrono::steady_clock;

double seconds(const std::function<void()>& work) {
  const Clock::time_point start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Yardstick {
  const char* name;
  std::function<void()> run;
};

// Runs `listing` and every yardstick in turn in every iteration, so that all
// see the machine in the same state. The benchmark's time is the listing's.
void compare(benchmark::State& state, uint64_t bytes, const std::function<void()>& listing,
             const std::vector<Yardstick>& yardsticks) {
  double listing_seconds = 0;
  std::vector<double> yardstick_seconds(yardsticks.size());
  for (auto _ : state) {
    const double spent = seconds(listing);
    state.SetIterationTime(spent);
    listing_seconds += spent;
    for (size_t k = 0; k < yardsticks.size(); ++k)
      yardstick_seconds[k] += seconds(yardsticks[k].run);
  }
  const double total = static_cast<double>(bytes) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(total));
  for (size_t k = 0; k < yardsticks.size(); ++k) {
    const std::string name = yardsticks[k].name;
    state.counters[name + "_bytes_per_second"] = benchmark::Counter(
        total / yardstick_seconds[k], benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["of_" + name] = yardstick_seconds[k] / listing_seconds;
  }
}

// The listing to memory, against memcpy of its bytes.
void BM_ListingToMemory(benchmark::State& state) {
  const Lists lists(state);
  BufferPrinter printer(lists.bytes().size());
  compare(state, lists.bytes().size(),
          [&] {
            printer.clear();
            AnyKeyTerminal terminal;
            list_generated(lists.lists, 'P', terminal, printer);
            benchmark::DoNotOptimize(printer.data());
            benchmark::ClobberMemory();
          },
          {{"memcpy", [&] { copy_plainly(lists.bytes(), printer); }}});
  if (printer.size() != lists.bytes().size()) state.SkipWithError("the listing printed otherwise");
}

// The listing through the CUPS printer to its sender, against write(2) of
// its bytes to the same kind of reader and against memcpy of them.
void BM_ListingToPrinter(benchmark::State& state) {
  const Lists lists(state);
  PrinterDestination destination;
  BufferPrinter copy(lists.bytes().size());
  compare(state, lists.bytes().size(),
          [&] {
            AnyKeyTerminal terminal;
            const std::unique_ptr<Printer> printer = destination.printer();
            list_generated(lists.lists, 'P', terminal, *printer);
            if (!destination.finish(*printer)) state.SkipWithError("the printer failed");
          },
          {{"write",
            [&] {
              if (!destination.write_plainly(lists.bytes())) state.SkipWithError("write(2) failed");
            }},
           {"memcpy", [&] { copy_plainly(lists.bytes(), copy); }}});
}

// The listing to the screen drawn by `Drawing` into a drained pseudo-
// terminal, against cat of the same bytes through one and memcpy of them.
template <typename Drawing>
void screen_listing(benchmark::State& state) {
  TestFolder lists;
  write_generated_lists(lists.path(), static_cast<int>(state.range(0)));
  // One listing first, for the bytes that the yardsticks send.
  const auto list_to = [&](DrainedPty& pty) {
    Drawing terminal(kTerm, pty.terminal());
    MemoryPrinter unused;
    list_generated(lists, 'S', terminal, unused);
    return terminal.keys;  // each page prompt, and the end prompt after the last page
  };
  DrainedPty keeping(true);
  const uint64_t pages = list_to(keeping);
  keeping.drain();
  const std::string& bytes = keeping.kept();
  TestFolder cat_folder;
  cat_folder.write("screen", bytes);
  const std::string screen_file = (cat_folder.path() / "screen").string();
  BufferPrinter copy(bytes.size());
  uint64_t sent = 0;
  compare(state, bytes.size(),
          [&] {
            DrainedPty pty;
            list_to(pty);
            sent += pty.drain();
          },
          {{"cat",
            [&] {
              DrainedPty pty;
              const pid_t cat = spawn_with({"cat", screen_file}, pty.terminal(), STDOUT_FILENO);
              pty.close_terminal();
              if (!exited_well(cat)) state.SkipWithError("cat failed");
              pty.drain();
            }},
           {"memcpy", [&] { copy_plainly(bytes, copy); }}});
  const double iterations = static_cast<double>(state.iterations());
  state.counters["pages"] =
      benchmark::Counter(static_cast<double>(pages) * iterations, benchmark::Counter::kIsRate);
  state.counters["bytes_per_page"] =
      static_cast<double>(sent) / (static_cast<double>(pages) * iterations);
}

void BM_ListingToScreen(benchmark::State& state) { screen_listing<PaintingTerminal>(state); }
void BM_CursesToScreen(benchmark::State& state) { screen_listing<CursesDrawingTerminal>(state); }

void list_sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(2)->Arg(100)->Arg(999)->Unit(benchmark::kMillisecond)->UseManualTime();
}

BENCHMARK(BM_ListingToMemory)->Apply(list_sizes);
BENCHMARK(BM_ListingToPrinter)->Apply(list_sizes);
BENCHMARK(BM_ListingToScreen)->Arg(100)->Arg(999)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CursesToScreen)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace zobira

BENCHMARK_MAIN();
