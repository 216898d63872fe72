// Fuzz target: the popularity table's reader on fuzz bytes.
//
// Input: the bytes of a table file (docs/design.md gives the format).
//
// Checked besides the sanitizers: a table read from the bytes finds every
// entry it holds by its name in upper case, each entry has one count a year
// and no count below zero; the table written out again in the format's
// plain encoding reads back as the same table. Bytes that are refused give
// a reason.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "names/popularity.h"

namespace zobira::fuzz {
namespace {

std::string number(uint64_t value) {
  std::string out;
  for (; value >= 0x80; value >>= 7) out += static_cast<char>((value & 0x7F) | 0x80);
  return out + static_cast<char>(value);
}

// The table in the plain encoding: each number in its fewest bytes.
std::string written(const PopularityTable& table) {
  const int years = table.last_year() - table.first_year() + 1;
  std::string out = "ZOBIRA POPULARITY 1\n" + number(static_cast<uint64_t>(table.first_year())) +
                    number(static_cast<uint64_t>(years)) + number(table.entries().size());
  for (const NameHistory& entry : table.entries()) {
    out += std::string(1, entry.sex) + static_cast<char>(entry.name.size()) + entry.name +
           number(static_cast<uint64_t>(entry.rank));
    int64_t before = 0;
    for (int32_t births : entry.births) {
      const int64_t change = births - before;
      out += number(static_cast<uint64_t>(change >= 0 ? 2 * change : -2 * change - 1));
      before = births;
    }
  }
  return out;
}

std::string upper_case(std::string name) {
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return name;
}

}  // namespace
}  // namespace zobira::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobira;
  using namespace zobira::fuzz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<PopularityTable> table = PopularityTable::parse(bytes, error);
  if (!table) {
    check(!error.empty(), "a refusal without a reason");
    return 0;
  }
  const int years = table->last_year() - table->first_year() + 1;
  for (const NameHistory& entry : table->entries()) {
    check(table->find(upper_case(entry.name), entry.sex) == &entry, "an entry not found");
    check(static_cast<int>(entry.births.size()) == years, "not one count a year");
    for (int32_t births : entry.births) check(births >= 0, "births below zero");
  }
  const std::optional<PopularityTable> again = PopularityTable::parse(written(*table), error);
  check(again.has_value(), "the table written again is refused");
  check(again->first_year() == table->first_year() && again->last_year() == table->last_year() &&
            again->entries().size() == table->entries().size(),
        "the table written again differs");
  for (size_t i = 0; i < table->entries().size(); ++i) {
    const NameHistory& a = table->entries()[i];
    const NameHistory& b = again->entries()[i];
    check(a.name == b.name && a.sex == b.sex && a.rank == b.rank && a.births == b.births,
          "an entry written again differs");
  }
  return 0;
}
