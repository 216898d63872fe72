// The user's answers, filled by the choice dialog and read by the listing.
#ifndef ZOBIRA_PHASES_CHOICE_H_
#define ZOBIRA_PHASES_CHOICE_H_

namespace zobira {

// In `middleinitial`: no middle name is wanted. It also begins the file name
// of the middle-name list used then.
constexpr char dash = '-';

struct choice {
  char firstinitial = 0;   // 'A' to 'Z'
  char middleinitial = 0;  // 'A' to 'Z', or dash
  char lastname[25] = {};  // 2 to 24 characters, upper-cased (cp437_upcase), zero-ended
  char sex = 0;            // 'M' or 'F'
  char dest = 0;           // 'S' screen, 'P' printer
};

}  // namespace zobira

#endif  // ZOBIRA_PHASES_CHOICE_H_
