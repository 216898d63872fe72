// Runs a test under a locale of its own (for this thread), and puts the old
// one back when the object goes.
#ifndef ZOBIRA_TESTS_SUPPORT_SCOPED_LOCALE_H_
#define ZOBIRA_TESTS_SUPPORT_SCOPED_LOCALE_H_

#include <locale.h>

#include <stdexcept>
#include <string>

namespace zobira {

class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name) : locale_(newlocale(LC_ALL_MASK, name, nullptr)) {
    if (locale_ == nullptr) throw std::runtime_error(std::string("no locale ") + name);
    old_ = uselocale(locale_);
  }
  ~ScopedLocale() {
    uselocale(old_);
    freelocale(locale_);
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  locale_t locale_;
  locale_t old_;
};

}  // namespace zobira

#endif  // ZOBIRA_TESTS_SUPPORT_SCOPED_LOCALE_H_
