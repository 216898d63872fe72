// What the terminal shows while it is too small for the screen: that it
// must be at least 80 by 25 and how big it is now, in words wrapped to its
// width and as many rows as it has.
#ifndef ZOBIRA_TERMINAL_SIZE_MESSAGE_H_
#define ZOBIRA_TERMINAL_SIZE_MESSAGE_H_

#include <string>
#include <vector>

namespace zobira {

// The message's rows for a terminal `width` columns by `height` rows, each
// at most `width` long, at most `height` of them.
std::vector<std::string> size_message(int width, int height);

}  // namespace zobira

#endif  // ZOBIRA_TERMINAL_SIZE_MESSAGE_H_
