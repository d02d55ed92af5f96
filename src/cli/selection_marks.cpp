/*
 * Converts UTF-8 marks to the session's CP437, applies them through a temporary Session over the
 * caller's program, and returns the outcome as a CliStatus.
 */
#include "cli/selection_marks.h"

#include "cli/cli_program.h"
#include "machine/cp437.h"
#include "session/session.h"

namespace tbx {

CliStatus MarkCharacteristics(Program& p, std::string_view marks) {
  return StatusOf(p.state, Session(SessionOf(p)).MarkCharacteristics(Cp437(marks)));
}

CliStatus MarkAreas(Program& p, std::string_view marks) {
  return StatusOf(p.state, Session(SessionOf(p)).MarkAreas(Cp437(marks)));
}

}  // namespace tbx
