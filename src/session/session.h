// The work of a session on the data, with no screen: a data path and its catalogue, a
// database, a table and the language of its texts, the marks on the table's characteristics
// and areas, and what they count. The screens share its rules (the other headers of this
// folder); a front end with no screen calls it alone. Every failure comes back as an error: a
// database file that cannot be read as kDamagedDatabase, naming the file as the program's last
// line names it. The message line is left to the screens.
//
// Texts in and out are CP437, as every text of the program.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/contexts.h"
#include "core/result.h"

namespace tbx {

struct SelectionCounts {
  int32_t areas = 0;         // marked
  int32_t cellsPerArea = 0;  // the characteristics marked, or their product over the levels
  bool operator==(const SelectionCounts&) const = default;
};

class Session {
 public:
  explicit Session(const SessionContext& records) : s_(records) {}

  // The data path as typed (a DOS or Linux path; "" the current directory) and its
  // catalogue; a lone database is opened with it. Fails with kNoDataOnPath.
  Result<void> OpenDataPath(const std::string& dir);
  // The catalogue entry of a database name, in any case.
  Result<int> FindDatabase(const std::string& name) const;
  // Opens catalogue entry k afresh, in the text language in force.
  Result<void> OpenDatabase(int entry);
  // The database of a name, chosen as the Selection menu chooses one: the active one again
  // changes nothing.
  Result<void> ChooseDatabase(const std::string& name);
  // The table of a number or code, chosen as the Selection menu chooses one (see ChooseTable
  // of session/open_database.h for the marks it keeps).
  Result<void> ChooseTable(const std::string& numberOrCode);
  // The language of the texts read from the data files; those read already come again in it.
  Result<void> SetTextLanguage(bool english);

  // See session/characteristic_list.h and session/area_list_marks.h.
  Result<void> MarkCharacteristics(std::string_view marks);
  Result<void> MarkAreas(std::string_view marks);
  Result<void> MarkAreaEntry(const std::string& entry);
  Result<void> MarkAreasFromCodeFile(const std::string& name);
  Result<void> MarkAllAreas();
  Result<void> MarkAreasWithin(const std::string& containingName);

  SelectionCounts Counts() const;

 private:
  template <typename Work>
  Result<void> Guarded(Work work);

  SessionContext s_;
};

}  // namespace tbx
