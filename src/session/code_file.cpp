#include "session/code_file.h"

#include <algorithm>

#include "host/bounded_file.h"
#include "machine/cp437.h"
#include "machine/dos_path.h"

namespace tbx {
namespace {

// The lines of a text, ended by CR LF, LF or CR as a line of a sequential file is.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// The characters of a line compared with a code: all but trailing blanks, the "-" of the
// unmark form and the "*" of the prefix form.
size_t CodeLength(const std::string& line) {
  const size_t kept = line.find_last_not_of(' ') + 1;  // 0 for a blank line
  return kept - (line.starts_with('-') ? 1 : 0) - (line.find('*') < kept ? 1 : 0);
}

Error LongLine(size_t line, const std::string& name, size_t width) {
  const std::string number = std::to_string(line), chars = std::to_string(width);
  return {ErrorCode::kCodeLineTooLong,
          "Line " + number + " of " + name + " is longer than a code (" + chars + " characters)",
          "La ligne " + number + " de " + name + Cp437(" dépasse la longueur d'un code (") + chars +
              Cp437(" caractères)")};
}

}  // namespace

Result<std::vector<std::string>> ReadCodeFile(const DatabaseDefinition& definition,
                                              const std::string& name) {
  const std::string path = ResolveHostPath(name);
  const BoundedFile file = path.empty() ? BoundedFile{} : ReadBoundedFile(path, kScriptSizeLimit);
  if (file.outcome == FileReadOutcome::kCannotOpen)
    return Failure(ErrorCode::kCannotOpenFile, "Cannot open ", "Impossible d'ouvrir ", name);
  if (file.outcome != FileReadOutcome::kRead)
    return Error{ErrorCode::kUnreadableFile,
                 name + " " + FileReadProblem(file.outcome, kScriptSizeLimit, true),
                 name + " " + FileReadProblem(file.outcome, kScriptSizeLimit, false)};
  const std::vector<std::string> lines = Lines(file.text);
  const size_t width = static_cast<size_t>(std::max<int>(definition.codeWidth, 0));
  std::vector<std::string> codes;
  for (size_t n = 0; n < lines.size(); ++n) {
    if (CodeLength(lines[n]) > width) return LongLine(n + 1, name, width);
    if (lines[n].find_first_not_of(' ') != std::string::npos) codes.push_back(lines[n]);
  }
  return codes;
}

}  // namespace tbx
