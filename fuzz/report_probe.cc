// Reads one element past the end of an array on purpose. fuzz/run runs it
// before fuzzing to make sure a sanitizer report names functions and lines:
// a crash found on a machine without a working symbolizer is only a list of
// addresses.
#include <cstdio>

namespace {

// Not inlined, so that the report names it.
[[gnu::noinline]] int read_past_the_end(const int* values, int count) {
  return values[count];  // the line the report must name
}

}  // namespace

int main(int argc, char**) {
  int values[4] = {1, 2, 3, 4};
  // The count comes from outside, so the compiler cannot see the fault.
  std::printf("%d\n", read_past_the_end(values, 3 + argc));
  return 0;
}
