#include "browser/page_lists.h"

#include <vector>

#include "browser/browser_terminal.h"
#include "phases/listing_extent.h"

namespace zobira {
namespace {

// File names as a JSON array; they are the lists' own names, letters, "-"
// and ".", but any quote or backslash is escaped all the same.
std::string json_names(const std::vector<std::string>& names) {
  std::string out = "[";
  for (const auto& name : names) {
    if (out.size() > 1) out += ", ";
    out += '"';
    for (const char c : name) {
      if (c == '"' || c == '\\') out += '\\';
      if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    out += '"';
  }
  return out + "]";
}

}  // namespace

std::string listing_measure_json(const choice& answers, const char* lists, int top) {
  PageLists system(top);
  const auto extent = measure_listing(system.system(), answers, lists, kPageJobLimit);
  std::vector<std::string> unread;
  for (const auto& fault : extent.faults.unread) unread.push_back(fault.file);
  return "{\"combinations\": " + std::to_string(extent.combinations) +
         ", \"screens\": " + std::to_string(extent.screens) +
         ", \"sheets\": " + std::to_string(extent.sheets) +
         ", \"print_bytes\": " + std::to_string(extent.print_bytes) +
         ", \"page_keeps\": " + std::to_string(kPageJobLimit) +
         ", \"missing\": " + json_names(extent.faults.missing) +
         ", \"unread\": " + json_names(unread) + "}";
}

}  // namespace zobira
