/*
 * Reads a job's document to its end, keeps it, and only then settles the result from how the
 * stream ended and from the public fields a test sets.
 */
#include "fake_print_service.h"

#include <fstream>

#include "wait_until.h"

namespace zobira {

PrintResult FakePrintService::print(JobStream& document, const std::string& title,
                                    std::chrono::seconds) const {
  if (!document.wait_for_start()) return {};
  if (stands_still) {
    (void)wait_until([&document] { return document.abandoned(); });
    return {"the print server does not answer", "", {}};
  }
  std::string bytes;
  char buffer[64 * 1024];
  SequentialFile::Read got;
  while ((got = document.read(buffer, sizeof buffer)).size > 0) {
    if (!folder_.empty()) bytes.append(buffer, got.size);
  }
  // A read of size 0 ends the loop on failure as well as at the end, so the error is looked at
  // first; such a job leaves no files.
  if (got.error) return {"the job could not be kept", "", {}};
  const bool whole = document.complete();
  keep("job", bytes);
  keep("title", title);
  keep("outcome", whole ? "whole" : "cut short");
  if (!whole) return {"the listing was cut short; its job was cancelled", "", {}};
  // A refused job has already been kept, as "whole".
  if (!refusal.empty()) return {refusal, "", {}};
  return {"", notice, {"fake", "ipp://fake/printers/fake", 1}};
}

JobEnd FakePrintService::follow(const ServerJob&, std::chrono::seconds) const { return end; }

void FakePrintService::keep(const std::string& name, const std::string& bytes) const {
  // Opening truncates, so a later job replaces the files of the one before.
  if (!folder_.empty()) std::ofstream(folder_ / name, std::ios::binary) << bytes;
}

}  // namespace zobira
