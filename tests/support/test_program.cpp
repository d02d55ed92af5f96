#include "support/test_program.h"

#include <gtest/gtest.h>

namespace tbx {

namespace {
KeyScript CheckedScript(std::string_view script) {
  KeyScript parsed = ParseKeyScript(script);
  EXPECT_EQ(parsed.error, "") << script;
  return parsed;
}
}  // namespace

TestProgram::TestProgram(std::string_view script) : backend(CheckedScript(script)) {
  program.machine.backend = &backend;
  program.machine.mouse.present = true;
}

}  // namespace tbx
