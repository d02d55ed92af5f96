/*
 * Builds the errors a session returns, each with its English and French message.
 */
#include "session/result.h"

#include <utility>

#include "machine/cp437.h"
#include "machine/fatal.h"

namespace tbx {

SessionError Failure(SessionErrorCode code, const std::string& english, const std::string& french,
                     const std::string& what) {
  // Only the fixed wording is converted; what is appended byte for byte.
  return {code, Cp437(english) + what, Cp437(french) + what};
}

SessionError DamagedDatabase(std::string& farewell, int code) {
  std::string message = FatalReport(code);
  // The exchange empties farewell, so its text is used once.
  if (!farewell.empty()) message = std::exchange(farewell, "") + ": " + message;
  return {SessionErrorCode::kDamagedDatabase, message, message};
}

}  // namespace tbx
