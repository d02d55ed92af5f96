/*
 * Builds a program on the headless backend with a mouse present, and turns the exception that ends
 * a key script into RunMenus's false.
 */
#include "support/test_program.h"

#include <gtest/gtest.h>

#include "menus/main_menu.h"

namespace tbx {

namespace {
// A script that does not parse fails the test here, before any key is used.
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

bool RunMenus(TestProgram& t) {
  try {
    RunMainMenu(t.program);
    return true;
  } catch (const ScriptEnded&) {
    return false;
  }
}

}  // namespace tbx
