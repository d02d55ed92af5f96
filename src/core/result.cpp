/*
 * Builds errors that carry their message in both languages.
 */
#include "core/result.h"

#include "machine/cp437.h"

namespace tbx {

Error Failure(ErrorCode code, const std::string& english, const std::string& french,
              const std::string& what) {
  // what is already CP437, so it joins after the conversion; converting it again could garble
  // accented letters.
  return {code, Cp437(english) + what, Cp437(french) + what};
}

Error DamagedDatabase(const FatalError& failure) {
  std::string message = FatalReport(failure.code);
  if (!failure.message.empty()) message = failure.message + ": " + message;
  return {ErrorCode::kDamagedDatabase, message, message};
}

}  // namespace tbx
