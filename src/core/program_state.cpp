/*
 * Picks the program's texts by the interface language, uiEnglish, and hands them out in CP437.
 */
#include "core/program_state.h"

#include "machine/cp437.h"

namespace tbx {

std::string Tr(const ProgramState& state, const char* english, const char* french) {
  return Cp437(state.uiEnglish ? english : french);
}

std::string Tr(const ProgramState& state, const BilingualText& text) {
  return Tr(state, text.english, text.french);
}

std::string NotAvailableMessage(const ProgramState& state, const BilingualText& what) {
  // Only the French is converted; the English is joined byte for byte, so it must be plain ASCII.
  return state.uiEnglish ? std::string(what.english) + " is not available in this version"
                         : Cp437(what.french) + ": pas encore disponible";
}

}  // namespace tbx
