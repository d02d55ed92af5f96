/*
 * Blocks on an inotify descriptor until a matching file name turns up, working through each batch
 * of events it reads.
 */
#include "support/file_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace tbx {

bool WaitForEventOn(int watch, const std::string& prefix) {
  alignas(inotify_event) char events[4096];
  for (pollfd ready{watch, POLLIN, 0}; poll(&ready, 1, 60000) > 0;) {
    const ssize_t length = read(watch, events, sizeof events);
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->len > 0 && std::string(event->name).starts_with(prefix)) return true;
      // Events vary in length: the name's len bytes follow the fixed header, so both are stepped
      // over.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return false;
}

}  // namespace tbx
