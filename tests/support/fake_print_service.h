// A print server for tests and benchmarks: it answers the look-up as it is
// told, reads every job's document whole as it comes, and ends each job as
// it is told. Given a folder, it keeps what it printed there, so that a job
// sent from a helper process is seen by the test: the document in "job",
// its title in "title", and in "outcome" whether it came "whole" or was
// "cut short".
#ifndef ZOBIRA_TESTS_SUPPORT_FAKE_PRINT_SERVICE_H_
#define ZOBIRA_TESTS_SUPPORT_FAKE_PRINT_SERVICE_H_

#include <chrono>
#include <filesystem>
#include <string>

#include "printing/print_service.h"

namespace zobira {

class FakePrintService : public PrintService {
 public:
  // Keeps nothing: for a benchmark, where only the reading counts.
  FakePrintService() = default;
  explicit FakePrintService(std::filesystem::path folder) : folder_(std::move(folder)) {}

  DestinationCheck check_destination() const override { return check; }
  PrintResult print(JobStream& document, const std::string& title,
                    std::chrono::seconds patience) const override;
  JobEnd follow(const ServerJob& job, std::chrono::seconds patience) const override;

  DestinationCheck check;  // what the look-up finds
  std::string refusal;     // why print() does not take a job it has read whole
  std::string notice;      // what print() tells of a job it took
  JobEnd end{true, ""};    // what became of a job it took
  // Whether print() stands still, reading nothing, until the document is
  // abandoned.
  bool stands_still = false;

 private:
  void keep(const std::string& name, const std::string& bytes) const;

  std::filesystem::path folder_;
};

}  // namespace zobira

#endif  // ZOBIRA_TESTS_SUPPORT_FAKE_PRINT_SERVICE_H_
