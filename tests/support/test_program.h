// A program on the headless backend, driven by a key script.
#pragma once
#include <string>
#include <string_view>

#include "core/program.h"
#include "host/headless_backend.h"

namespace tbx {

struct TestProgram {
  HeadlessBackend backend;
  Program program;
  explicit TestProgram(std::string_view script);
  Machine& machine() { return program.machine; }
  TextScreen& screen() { return program.machine.screen; }
};

// Runs the menus; false when the script ran out while they waited for a key, which leaves
// the screen as the user saw it last.
bool RunMenus(TestProgram& t);

}  // namespace tbx
