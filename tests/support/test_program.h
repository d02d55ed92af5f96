// A program on the headless backend, driven by a key script.
#pragma once
#include <string>
#include <string_view>

#include "core/program.h"
#include "platform/headless_backend.h"

namespace tbx {

// Script events for the looks for Esc an output run makes before its areas: three idle
// moments, so that no look takes a key meant for the screens after the run. Any the run
// leaves pass as idle time at the next wait for a key.
inline const std::string kRunEscapeLooks = "<Wait 1ms><Wait 1ms><Wait 1ms>";

struct TestProgram {
  HeadlessBackend backend;
  Program program;
  explicit TestProgram(std::string_view script);
  Machine& machine() { return program.machine; }
  TextScreen& screen() { return program.machine.screen; }
};

}  // namespace tbx
