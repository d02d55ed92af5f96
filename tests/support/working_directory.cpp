/*
 * Changes the process's current directory for an object's life, reporting failures as test
 * failures rather than exceptions.
 */
#include "support/working_directory.h"

#include <system_error>

namespace tbx {

ChangedDirectory::ChangedDirectory(const std::string& dir) {
  std::error_code error;
  previous_ = std::filesystem::current_path(error);
  // Tried only when the old directory is known, since the destructor needs it to go back.
  if (!error) std::filesystem::current_path(dir, error);
  entered_ = !error;
  if (!entered_) ADD_FAILURE() << "cannot change into " << dir << ": " << error.message();
}

ChangedDirectory::~ChangedDirectory() {
  if (!entered_) return;
  std::error_code error;
  std::filesystem::current_path(previous_, error);
  if (error) ADD_FAILURE() << "cannot go back to " << previous_ << ": " << error.message();
}

}  // namespace tbx
