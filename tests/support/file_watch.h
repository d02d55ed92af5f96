// Waiting for a run of the binary to reach a point that shows in a folder.
#pragma once
#include <string>

namespace tbx {

// Waits on an inotify watch for an event on a file whose name begins with prefix; false when
// none comes within a minute.
bool WaitForEventOn(int watch, const std::string& prefix);

}  // namespace tbx
