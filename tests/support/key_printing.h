// Keys as test failures show them: {code,scan}.
#ifndef ZOBIRA_TESTS_SUPPORT_KEY_PRINTING_H_
#define ZOBIRA_TESTS_SUPPORT_KEY_PRINTING_H_

#include <ostream>

#include "console/key_codes.h"

namespace zobira {

inline void PrintTo(const Key& key, std::ostream* out) {
  *out << "{" << int{key.code} << "," << int{key.scan} << "}";
}

}  // namespace zobira

#endif  // ZOBIRA_TESTS_SUPPORT_KEY_PRINTING_H_
