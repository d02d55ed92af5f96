#include "core/result.h"

#include <utility>

#include "machine/cp437.h"
#include "machine/fatal.h"

namespace tbx {

Error Failure(ErrorCode code, const std::string& english, const std::string& french,
              const std::string& what) {
  return {code, Cp437(english) + what, Cp437(french) + what};
}

Error DamagedDatabase(std::string& farewell, int code) {
  std::string message = FatalReport(code);
  if (!farewell.empty()) message = std::exchange(farewell, "") + ": " + message;
  return {ErrorCode::kDamagedDatabase, message, message};
}

}  // namespace tbx
