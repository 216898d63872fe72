/*
 * Narrows the lettered lists on their way to the listing. NarrowedSystem::open_file() reads a list
 * to its end, passes its entries through narrow(), and hands the result back as an in-memory file
 * in the same form, so the reader works as it would on a list from disk. narrow() first filters,
 * then orders, then cuts. The tables behind NameFacts have to be loaded before that, which
 * read_name_data() does for the settings that ask for them. The counts at the end open their lists
 * through the system they are given, so with a narrowed one they see the narrowed names.
 */
#include "names/narrowing.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "console/ascii.h"
#include "names/name_sound.h"
#include "phases/name_list.h"

namespace zobira {
namespace {

constexpr size_t kMostNameLetters = 18;  // what a list line holds as one name

// A list file held in memory, read from its start again at each rewind; or,
// when `error` is set, one whose every read fails with it.
class NarrowedFile : public SequentialFile {
 public:
  NarrowedFile(std::string bytes, std::error_code error)
      : bytes_(std::move(bytes)), error_(error) {}

  Read read(char* bytes, size_t limit) override {
    // The error comes before any bytes and outlasts rewind(), which resets only the position, so a
    // second pass over the list fails like the first.
    if (error_) return {0, error_};
    // `at_` never passes the size, so the subtraction cannot wrap; at the end it gives 0, and a
    // read of 0 bytes without an error marks the end of the data.
    const size_t size = std::min(limit, bytes_.size() - at_);
    std::memcpy(bytes, bytes_.data() + at_, size);
    at_ += size;
    return {size, {}};
  }
  std::error_code rewind() override {
    at_ = 0;
    return {};
  }

 private:
  const std::string bytes_;
  const std::error_code error_;
  size_t at_ = 0;
};

int letters_of(std::string_view name) {
  return static_cast<int>(std::count_if(name.begin(), name.end(), is_letter));
}

// Whether `name` of `sex` passes every setting but the order and the cut.
bool kept(const std::string& name, char sex, const Narrowing& narrowing, const NameFacts& facts) {
  if (name.size() > kMostNameLetters) return false;  // a piece of a longer line
  if (narrowing.letters.any() && !narrowing.letters.holds(letters_of(name))) return false;
  if (narrowing.syllables.any()) {
    const PartSound sound = sound_of(*facts.pronunciations, name);
    if (!sound.known || !narrowing.syllables.holds(sound.syllables())) return false;
  }
  const bool asks_table = narrowing.rank.any() || narrowing.trend != Narrowing::Trend::kAny ||
                          narrowing.shared_percent > 0;
  if (!asks_table) return true;
  const PopularityTable& table = *facts.popularity;
  const NameHistory* entry = table.find(name, sex);
  if (!entry) return false;
  if (narrowing.rank.any()) {
    // A rank of 0 means unranked. Taken as the largest int, it passes bounds of {101, 0} and fails
    // {0, 100}; left at 0 it would do the reverse.
    const int rank = entry->rank > 0 ? entry->rank : std::numeric_limits<int>::max();
    if (!narrowing.rank.holds(rank)) return false;
  }
  if (narrowing.trend != Narrowing::Trend::kAny) {
    // A new name counts as rising. A way that is neither rising nor falling fails both settings.
    const Trend::Way way = trend_of(table, *entry).way;
    const bool rising = way == Trend::Way::kRose || way == Trend::Way::kNew;
    const bool falling = way == Trend::Way::kFell;
    if (narrowing.trend == Narrowing::Trend::kRising ? !rising : !falling) return false;
  }
  if (narrowing.shared_percent > 0 &&
      other_sex_share(table, name, sex) < narrowing.shared_percent) {
    return false;
  }
  return true;
}

// The entries of `list` as the listing reads them: the count line, then an
// entry a read within the count, up to the end of the data.
std::vector<std::string> entries_of(name_list& list) {
  list_text buffer = "";
  const int16_t count = read_count(list, buffer);
  std::vector<std::string> entries;
  for (int i = 0; i < count; ++i) {
    list_text entry = "";
    // A count above the entries present stops here: a count of 6 before three names gives three
    // entries.
    if (!read_entry(list, entry)) break;
    entries.emplace_back(entry);
  }
  return entries;
}

std::string list_bytes(const std::vector<std::string>& names) {
  // The count is written afresh from the kept names, since a reader takes no more entries than it
  // says.
  std::string bytes = std::to_string(names.size()) + "\n";
  for (const std::string& name : names) bytes += name + "\n";
  return bytes;
}

}  // namespace

bool Narrowing::narrows() const {
  return order != Order::kAllYears || top > 0 || letters.any() || syllables.any() || rank.any() ||
         trend != Trend::kAny || shared_percent > 0;
}

bool Narrowing::needs_popularity() const {
  // The order is listed although kept() does not look at it: narrow() reads the table to sort by
  // births. A new setting that uses the table has to be added here too, or its pointer may be null
  // when it is used.
  return order != Order::kAllYears || rank.any() || trend != Trend::kAny || shared_percent > 0;
}

bool Narrowing::needs_pronunciations() const { return syllables.any(); }

double other_sex_share(const PopularityTable& table, std::string_view name, char sex) {
  const NameHistory* own = table.find(name, sex);
  const NameHistory* other = table.find(name, sex == 'M' ? 'F' : 'M');
  if (!own || !other) return 0;
  const double theirs = static_cast<double>(table.births(*other, kNowFirstYear, kNowLastYear));
  const double all = theirs + static_cast<double>(table.births(*own, kNowFirstYear, kNowLastYear));
  // With 90 births for boys and 85 for girls, asking for 'M' gives 100 * 85 / 175, about 48.6. The
  // test keeps a name without births in these years from dividing by zero.
  return all > 0 ? 100 * theirs / all : 0;
}

std::vector<std::string> narrow(const std::vector<std::string>& entries, char sex,
                                const Narrowing& narrowing, const NameFacts& facts) {
  std::vector<std::string> names;
  for (const std::string& name : entries) {
    if (kept(name, sex, narrowing, facts)) names.push_back(name);
  }
  if (narrowing.order == Narrowing::Order::kNow) {
    const PopularityTable& table = *facts.popularity;
    std::vector<std::pair<int64_t, std::string>> ranked;
    for (std::string& name : names) {
      const NameHistory* entry = table.find(name, sex);
      // A name the table lacks can get this far when no other setting asks the table; with 0
      // births it sorts behind every name that has some.
      ranked.emplace_back(entry ? table.births(*entry, kNowFirstYear, kNowLastYear) : 0,
                          std::move(name));
    }
    // Names with equal births keep the order of the list, which a plain sort would not promise.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    names.clear();
    for (auto& [births, name] : ranked) names.push_back(std::move(name));
  }
  // The cut comes last, so it counts only names that passed the filters, in their final order: at
  // most 2 letters and the first 3 can leave a single name.
  if (narrowing.top > 0 && names.size() > static_cast<size_t>(narrowing.top)) {
    names.resize(static_cast<size_t>(narrowing.top));
  }
  return names;
}

char lettered_list_sex(std::string_view file) {
  // One initial and the ten characters of "name-m.dat" make 11. The length is tested first, so
  // file[0] exists even for an empty name.
  if (file.size() != 11 || !is_letter(file[0])) return 0;
  std::string rest(file.substr(1));
  for (char& c : rest) c = downcase(c);
  if (rest == "name-m.dat") return 'M';
  if (rest == "name-f.dat") return 'F';
  return 0;
}

std::unique_ptr<SequentialFile> NarrowedSystem::open_file(const std::string& directory,
                                                          const std::string& name,
                                                          std::error_code& error) {
  std::unique_ptr<SequentialFile> file = inner_.open_file(directory, name, error);
  const char sex = lettered_list_sex(name);
  // A failed open returns null with the inner system's `error`; other files, and lists under
  // settings that change nothing, pass through untouched.
  if (!file || sex == 0 || !narrowing_.narrows()) return file;
  name_list list(std::move(file));
  // All entries are read before read_error() is asked, so a fault met midway is caught.
  // NarrowedFile then fails from its first read, and the names read before the fault are not shown
  // as if they were the whole list.
  const std::vector<std::string> entries = entries_of(list);
  return std::make_unique<NarrowedFile>(list_bytes(narrow(entries, sex, narrowing_, facts_)),
                                        read_error(list));
}

bool read_name_data(System& system, const std::string& directory, const Narrowing& narrowing,
                    NameData& data, std::string& error) {
  // A table already in `data` is kept, so the same `data` can serve several narrowings and each
  // table is read once.
  if (narrowing.needs_popularity() && !data.popularity) {
    data.popularity = read_popularity(system, directory, error);
    if (!data.popularity) return false;
  }
  if (narrowing.needs_pronunciations() && !data.pronunciations) {
    data.pronunciations = read_pronunciations(system, directory, error);
    if (!data.pronunciations) return false;
  }
  return true;
}

int list_count(System& system, char initial, char sex, const char* directory) {
  file_name file;
  list_file_name(initial, sex, file);
  std::unique_ptr<name_list> list = open_list(system, file, directory);
  list_text buffer = "";
  // Only the count line is read here, but a narrowed system has already read and narrowed the list
  // on opening it, so the count is that of the kept names.
  return list ? std::max<int>(0, read_count(*list, buffer)) : -1;
}

std::vector<std::pair<char, char>> emptied_lists(System& narrowed, const char* directory) {
  std::vector<std::pair<char, char>> emptied;
  for (char sex : {'M', 'F'}) {
    for (char initial = 'A'; initial <= 'Z'; ++initial) {
      // The -1 of a list that cannot be opened differs from 0, which keeps it out. The loops open
      // 2 * 26 = 52 lists, each narrowed in full.
      if (list_count(narrowed, initial, sex, directory) == 0) emptied.emplace_back(initial, sex);
    }
  }
  return emptied;
}

NarrowedCount count_listing(System& narrowed, const choice& answers, const char* directory) {
  NarrowedCount count;
  count.first_names = list_count(narrowed, answers.firstinitial, answers.sex, directory);
  count.middle_names = list_count(narrowed, answers.middleinitial, answers.sex, directory);
  count.extent = measure_listing(narrowed, answers, directory);
  return count;
}

}  // namespace zobira
