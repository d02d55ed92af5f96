// Work measured in a child process of its own, whole: the processor time it took and the most
// memory it held, as the system counts them for the process (ru_maxrss), which no allocation
// outside the allocator's sight escapes.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace tbx {

struct ChildUsage {
  int status = -1;     // the exit status; -1 when the child could not run or was killed
  double seconds = 0;  // in the program and in the system for it
  long peakKilobytes = 0;
};

// Runs work in a forked child, which exits with what work returns.
ChildUsage RunInChild(const std::function<int()>& work);

// Runs the program with its arguments in folder, its standard output thrown away, with
// SOURCE_DATE_EPOCH set to epoch when it is not empty. It is started by a small process of
// its own (tests/memory/peak_runner.cpp), whose memory is all that its peak counts beside its
// own.
ChildUsage RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder, const std::string& epoch = "");

}  // namespace tbx
