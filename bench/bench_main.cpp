// The benchmarks' start: the figures as the library prints them, and a run in which some
// benchmark reported an error (a session that did not do its work, a check that failed) ends
// with status 1, so that no figure of it passes for a measure.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <vector>

namespace {

class FailureNotingReporter final : public benchmark::ConsoleReporter {
 public:
  FailureNotingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) failed = failed || run.error_occurred;
    ConsoleReporter::ReportRuns(runs);
  }
  bool failed = false;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FailureNotingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.failed ? 1 : 0;
}
