// An environment variable set, or removed, for one test and put back after.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

namespace tbx {

class ScopedEnv {
 public:
  // nullopt removes the variable.
  ScopedEnv(const char* variable, const std::optional<std::string>& value) : name_(variable) {
    if (const char* was = std::getenv(variable)) old_ = was;
    if (value)
      setenv(variable, value->c_str(), 1);
    else
      unsetenv(variable);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace tbx
