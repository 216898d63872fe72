// The listing phase alone on generated lists of N = 2, 100 and 999 names
// each, every rate next to its baseline, measured in turn in the same
// iterations:
//
//   ListingToPrinter/N  the listing to a CountingPrinter (bytes/s), against
//                       the same bytes handed to the same kind of printer in
//                       writes of 64 KiB;
//   ListingToSpooler/N  the listing through the real print path, the spooler
//                       printer starting a stand-in lp that runs
//                       `cat >/dev/null`, against the same stand-in given the
//                       same bytes through the same kind of pipe in writes of
//                       128 KiB, cat's own buffer size;
//   ListingToScreen/N   the listing to the screen model (pages/s), a key
//                       answering every page prompt at once.
//
//   build/zobira_bench [--benchmark_repetitions=5 ...]
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "bench_lists.h"
#include "console/spool_printer.h"
#include "memory_printer.h"

namespace zobira {
namespace {

constexpr size_t kCopyChunk = 64 * 1024;
constexpr size_t kCatChunk = 128 * 1024;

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

// A stand-in lp in a folder of its own: a shell script that runs
// `cat >/dev/null` whatever its arguments.
class StandInSpooler {
 public:
  StandInSpooler() {
    const std::filesystem::path path = folder_.path() / "lp";
    std::ofstream(path) << "#!/bin/sh\nexec cat >/dev/null\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    path_ = path.string();
  }
  const std::string& path() const { return path_; }

  // Starts it with a pipe on its standard input; returns the pipe's end.
  int start(pid_t& pid) const {
    int job[2];
    if (pipe(job) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, job[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, job[1]);
    char* const argv[] = {const_cast<char*>(path_.c_str()), nullptr};
    const int error = posix_spawn(&pid, path_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(job[0]);
    if (error == 0) return job[1];
    close(job[1]);
    return -1;
  }

 private:
  TestFolder folder_;
  std::string path_;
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

// Runs `listing` and `baseline` in turn in every iteration, so that both
// see the machine in the same state. The benchmark's time is the listing's;
// the counters give the baseline's rate and the listing's rate as a share of
// it ("of_baseline", 0.25 for a quarter).
template <typename Listing, typename Baseline>
void compare(benchmark::State& state, uint64_t bytes, Listing listing, Baseline baseline) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](auto& work) {
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  double listing_seconds = 0;
  double baseline_seconds = 0;
  for (auto _ : state) {
    const double spent = seconds(listing);
    state.SetIterationTime(spent);
    listing_seconds += spent;
    baseline_seconds += seconds(baseline);
  }
  const double total = static_cast<double>(bytes) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(total));
  state.counters["baseline_bytes_per_second"] = benchmark::Counter(
      total / baseline_seconds, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  state.counters["of_baseline"] = baseline_seconds / listing_seconds;
}

// The listing to a CountingPrinter, against a plain copy of its bytes to
// another in writes of 64 KiB.
void BM_ListingToPrinter(benchmark::State& state) {
  const Lists lists(state);
  compare(
      state, lists.bytes().size(),
      [&] {
        CountingPrinter printer;
        AnyKeyTerminal terminal;
        list_generated(lists.lists, 'P', terminal, printer);
        benchmark::DoNotOptimize(printer.lines());
      },
      [&] {
        CountingPrinter sink;
        benchmark::DoNotOptimize(&sink);
        for (std::string_view left = lists.bytes(); !left.empty();) {
          const std::string_view chunk = left.substr(0, kCopyChunk);
          sink.write(chunk);
          left.remove_prefix(chunk.size());
        }
        benchmark::DoNotOptimize(sink.lines());
      });
}

// The listing through the spooler printer to a stand-in lp, against the
// same stand-in given the same bytes by plain writes of 128 KiB.
void BM_ListingToSpooler(benchmark::State& state) {
  const Lists lists(state);
  const StandInSpooler lp;
  compare(
      state, lists.bytes().size(),
      [&] {
        AnyKeyTerminal terminal;
        Console console(terminal);
        console.textattr(kNormalAttr);
        Waiting waiting;
        SpoolPrinter printer(waiting, lp.path());
        listing(console, printer, generated_choice('P'), lists.lists.dir());
        if (printer.finish()) state.SkipWithError("the stand-in spooler failed");
      },
      [&] {
        pid_t pid = -1;
        const int input = lp.start(pid);
        const bool written = input >= 0 && write_all(input, lists.bytes(), kCatChunk);
        if (input >= 0) close(input);
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
        if (!written || status != 0) state.SkipWithError("the stand-in spooler failed");
      });
}

// Pages per second on the screen model, every page prompt answered at once.
void BM_ListingToScreen(benchmark::State& state) {
  TestFolder lists;
  write_generated_lists(lists.path(), static_cast<int>(state.range(0)));
  uint64_t pages = 0;
  for (auto _ : state) {
    CountingPrinter printer;
    AnyKeyTerminal terminal;
    list_generated(lists, 'S', terminal, printer);
    pages += terminal.keys;  // each page prompt, and the end prompt after the last page
  }
  state.counters["pages"] =
      benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}

void list_sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(2)->Arg(100)->Arg(999)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ListingToPrinter)->Apply(list_sizes)->UseManualTime();
BENCHMARK(BM_ListingToSpooler)->Apply(list_sizes)->UseManualTime();
BENCHMARK(BM_ListingToScreen)->Arg(100)->Arg(999)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zobira

BENCHMARK_MAIN();
