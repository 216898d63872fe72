// Which names of each list the listing is given, and in which order: the
// settings a person narrows the lists with (popular now, the first N, by
// length, by how common, by trend, by shared use), and the system that
// presents each narrowed list to the unchanged listing as a list file. What
// the listing then shows and what is counted before it runs both come from
// here.
#ifndef ZOBIRA_NAMES_NARROWING_H_
#define ZOBIRA_NAMES_NARROWING_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "console/system.h"
#include "names/popularity.h"
#include "names/pronunciations.h"
#include "phases/choice.h"
#include "phases/listing_extent.h"

namespace zobira {

// The years "popular now" orders by, and those whose share says how far a
// name is given to both sexes.
constexpr int kNowFirstYear = 2015;
constexpr int kNowLastYear = 2024;

// From `least` to `most`, both included; 0 leaves that end open.
struct Bounds {
  constexpr Bounds() = default;
  constexpr Bounds(int at_least, int at_most) : least(at_least), most(at_most) {}

  int least = 0;
  int most = 0;
  bool any() const { return least > 0 || most > 0; }
  bool holds(int n) const { return (least == 0 || n >= least) && (most == 0 || n <= most); }
};

struct Narrowing {
  enum class Order { kAllYears, kNow };  // births 1975-2024 (the lists' own), or 2015-2024
  enum class Trend { kAny, kRising, kFalling };

  Order order = Order::kAllYears;
  int top = 0;                // the first `top` names of each list, after the rest; 0 for all
  Bounds letters;             // letters of the name
  Bounds syllables;           // syllables, where the pronunciations know them
  Bounds rank;                // the rank in the table's last year; unranked is past every rank
  Trend trend = Trend::kAny;  // over the table's last ten years, as trend_of() says
  int shared_percent = 0;     // given to the other sex at least this share of the time; 0 any

  // Whether any list comes out other than as it is.
  bool narrows() const;
  // Whether it needs the popularity table, or the pronunciations.
  bool needs_popularity() const;
  bool needs_pronunciations() const;
};

// What the narrowing knows of the names; either may be none when the
// narrowing does not need it.
struct NameFacts {
  const PopularityTable* popularity = nullptr;
  const Pronunciations* pronunciations = nullptr;
};

// The other sex's share of the births of `name` over kNowFirstYear to
// kNowLastYear, in percent (0 to 100), from the names of both sexes that
// `table` holds; 0 when it holds the name for one sex only.
double other_sex_share(const PopularityTable& table, std::string_view name, char sex);

// The names of a list of `sex` that `narrowing` keeps from `entries`, in
// the order it gives them. A name the table does not hold is left out by
// every setting that asks the table, and one whose sounds are not known by
// a number of syllables.
std::vector<std::string> narrow(const std::vector<std::string>& entries, char sex,
                                const Narrowing& narrowing, const NameFacts& facts);

// The sex of a lettered list's file name ('M' for Jname-m.dat, in any
// letter case), or 0 when `file` is no lettered list.
char lettered_list_sex(std::string_view file);

// The system the listing reads its lists through: each lettered list of
// `inner` is read whole, as the listing reads it (the entries within its
// count, every line that the listing reads as a name), narrowed, and given
// as a list file of its own: the count line and the kept names. A list that
// cannot be read whole gives its error at the first read. Everything else
// is `inner`'s. `inner` and the tables of `facts` must outlive it.
class NarrowedSystem : public System {
 public:
  NarrowedSystem(System& inner, const Narrowing& narrowing, const NameFacts& facts)
      : inner_(inner), narrowing_(narrowing), facts_(facts) {}

  std::unique_ptr<SequentialFile> open_file(const std::string& directory, const std::string& name,
                                            std::error_code& error) override;
  std::vector<std::string> file_names(const std::string& directory) override {
    return inner_.file_names(directory);
  }

 private:
  System& inner_;
  const Narrowing narrowing_;
  const NameFacts facts_;
};

// The tables a narrowing needs, read from the folder of the lists.
struct NameData {
  std::optional<PopularityTable> popularity;
  std::optional<Pronunciations> pronunciations;
  NameFacts facts() const {
    return {popularity ? &*popularity : nullptr, pronunciations ? &*pronunciations : nullptr};
  }
};

// Reads into `data` what `narrowing` needs from `directory` of `system`;
// false, with why in `error`, when it cannot.
bool read_name_data(System& system, const std::string& directory, const Narrowing& narrowing,
                    NameData& data, std::string& error);

// The count of the list of `initial` and `sex` in `directory` of `system`,
// as the listing reads it (0 for a count below zero); -1 when it cannot be
// opened.
int list_count(System& system, char initial, char sex, const char* directory);

// The lettered lists of `directory` that a NarrowedSystem `narrowed` gives
// no name, as their initial and sex ('M' or 'F'), the boys' first, each in
// the order of the alphabet. A list that cannot be opened is not one of them.
std::vector<std::pair<char, char>> emptied_lists(System& narrowed, const char* directory);

// A listing counted before it runs, through a NarrowedSystem: the names its
// two lists give it (-1 for a list that cannot be opened) and what it makes
// of them.
struct NarrowedCount {
  int first_names = 0;
  int middle_names = 0;
  ListingExtent extent;
};

NarrowedCount count_listing(System& narrowed, const choice& answers, const char* directory);

}  // namespace zobira

#endif  // ZOBIRA_NAMES_NARROWING_H_
