// The system as the browser edition has it: the name lists in emscripten's
// file system (the shipped ones in /lists, the person's own where the page
// put them), read with the same calls as on POSIX.
#ifndef ZOBIRA_BROWSER_BROWSER_SYSTEM_H_
#define ZOBIRA_BROWSER_BROWSER_SYSTEM_H_

#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "console/system.h"

namespace zobira {

class BrowserSystem : public System {
 public:
  std::unique_ptr<SequentialFile> open_file(const std::string& directory, const std::string& name,
                                            std::error_code& error) override;
  std::vector<std::string> file_names(const std::string& directory) override;
};

}  // namespace zobira

#endif  // ZOBIRA_BROWSER_BROWSER_SYSTEM_H_
