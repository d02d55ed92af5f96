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

}  // namespace tbx
