#include "phases/run.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "phases/choice.h"
#include "phases/choice_dialog.h"
#include "phases/listing.h"
#include "phases/screens.h"

namespace zobira {
namespace {

constexpr int kListMissing = 1;

// The folder as the user can find it: its full path where it exists.
std::string full_path(const char* directory) {
  std::error_code error;
  const std::filesystem::path full =
      std::filesystem::weakly_canonical(std::filesystem::absolute(directory, error), error);
  return error || full.empty() ? directory : full.string();
}

// "can't open the name list 'X' in the folder 'D'", or both lists' names.
std::string missing_lists(const std::vector<std::string>& missing, const char* directory) {
  std::string names = "'" + missing.front() + "'";
  for (size_t i = 1; i < missing.size(); ++i) names += " and '" + missing[i] + "'";
  return std::string("can't open the name list") + (missing.size() > 1 ? "s " : " ") + names +
         " in the folder '" + full_path(directory) + "'";
}

}  // namespace

Outcome run(Console& console, Printer& printer, const char* lists_directory, RunObserver* observer,
            const ReadFile& read) {
  choice answers;
  title_screen(console);
  intro_screen(console);
  choice_dialog(console, answers);
  if (observer) observer->listing_begins(answers);
  const std::vector<std::string> missing =
      listing(console, printer, answers, lists_directory, read);
  if (observer) observer->listing_ended();
  closing_screen(console);
  if (missing.empty()) return {};
  return {kListMissing, missing_lists(missing, lists_directory)};
}

}  // namespace zobira
