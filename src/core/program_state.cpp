#include "core/program_state.h"

#include "platform/cp437.h"

namespace tbx {

std::string Tr(const ProgramState& state, const char* english, const char* french) {
  return Cp437(state.uiEnglish ? english : french);
}

}  // namespace tbx
