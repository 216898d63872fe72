// Measures the page's worked example, the listing for J, A, SMITH, boys
// with the shipped lists whole (EXAMPLE of page/top_setting.js), as the
// page's program measures a listing: built with emscripten for node and run
// when the page is built, so that the page carries the figures and its start
// runs no listing to show them. Prints the JSON of listing_measure_json.
#include <cstdio>
#include <cstring>

#include "browser/page_lists.h"

int main() {
  zobira::choice answers;
  answers.firstinitial = 'J';
  answers.middleinitial = 'A';
  answers.sex = 'M';
  std::strncpy(answers.lastname, "SMITH", sizeof answers.lastname - 1);
  std::puts(zobira::listing_measure_json(answers, "/lists", 0).c_str());
  return 0;
}
