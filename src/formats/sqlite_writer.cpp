// The SQLite database, written by SQLite itself in one transaction: areas(code, name) in
// output order, characteristics(id, label, then a column per dimension holding the item of
// each), the long table cells(area_code, characteristic_id, value) with NULL where a value is
// not available, and metadata(key, label, value) of where the table came from.
//
// A file named that is a database already is added to rather than lost: the user has answered
// "Replace?" with Y, and the new tables go into it, in place, through SQLite (under the table's
// code when the names are taken: areas_T2, cells_T2...). The run holds the database's write
// lock from its start to its end (BEGIN IMMEDIATE): another program's writes wait for it, and
// it waits a few seconds for theirs before it says the database is locked. Any failure rolls
// the transaction back, leaving the database as it was, and so does a run stopped before its
// first area; SQLite's own journal or write-ahead log makes a run killed in the middle come
// to the same. A file that begins as an SQLite database but that SQLite cannot read is left
// alone and said to be damaged. Any other file of that name is replaced whole by a new
// database, built in the output's pending file and put in place as every format's is; N
// leaves it as it is.
#include "formats/sqlite_writer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "formats/selection_output.h"
#include "formats/text_columns.h"
#include "machine/cp437.h"
#include "machine/dos_path.h"
#include "machine/fatal.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

const std::vector<std::string> kTableNames = {"areas", "characteristics", "cells", "metadata"};

// How long the run waits for another program's write to the database to end.
constexpr int kBusyMilliseconds = 5000;

// The table's code as a part of a table name that needs no quotes.
std::string NamePart(const std::string& tableCode) {
  std::string part;
  for (unsigned char ch : Cp437ToUtf8(tableCode)) part += std::isalnum(ch) ? ch : '_';
  return part.empty() ? "table" : part;
}

bool IsDatabaseFile(const std::string& path) {
  static constexpr char kMagic[] = "SQLite format 3";
  char head[sizeof kMagic] = {};
  std::ifstream in(path, std::ios::binary);
  return in.read(head, sizeof head) && std::equal(head, head + sizeof head, kMagic);
}

struct SqliteFile {
  SinkFiles files;
  std::string fileName;  // as opened
  sqlite3* db = nullptr;
  sqlite3_stmt* insertArea = nullptr;
  sqlite3_stmt* insertCell = nullptr;
  int error = SQLITE_OK;  // the first one
  std::string suffix;     // of the table names, when the file had tables of those names
  std::vector<std::string> labels;
  SinkNotes notes;
  int codeWidth = 0;
  std::string areaCode;
  int characteristic = 0;
  int32_t rowsWritten = 0;
  // The database locked, or a file SQLite cannot read: at the start, or at the commit.
  std::optional<Error> failure;
  SqliteFile() = default;
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;
  // Closes the database, a transaction still open rolled back: a run that failed or never
  // finished (its data file could not be opened) leaves the database as it was, or its
  // pending file to be removed.
  int CloseDatabase() {
    sqlite3_finalize(insertArea);
    sqlite3_finalize(insertCell);
    insertArea = insertCell = nullptr;
    if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    const int rc = sqlite3_close(db);
    db = nullptr;
    return rc;
  }
  ~SqliteFile() { CloseDatabase(); }
};

bool Check(SqliteFile& f, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW && f.error == SQLITE_OK)
    f.error = rc;
  return f.error == SQLITE_OK;
}

bool Exec(SqliteFile& f, const std::string& sql) {
  return f.error == SQLITE_OK &&
         Check(f, sqlite3_exec(f.db, sql.c_str(), nullptr, nullptr, nullptr));
}

sqlite3_stmt* Prepare(SqliteFile& f, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (f.error == SQLITE_OK)
    Check(f, sqlite3_prepare_v2(f.db, sql.c_str(), -1, &statement, nullptr));
  return statement;
}

void BindText(sqlite3_stmt* statement, int at, const std::string& text) {
  sqlite3_bind_text(statement, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Step(SqliteFile& f, sqlite3_stmt* statement) {
  if (f.error != SQLITE_OK || !statement) return;
  Check(f, sqlite3_step(statement));
  sqlite3_reset(statement);
}

std::string Table(const SqliteFile& f, const std::string& name) {
  return QuotedText(name + f.suffix);
}

bool TableTaken(SqliteFile& f, const std::string& name) {
  sqlite3_stmt* query = Prepare(f, "SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE");
  if (!query) return false;
  BindText(query, 1, name);
  const bool taken = sqlite3_step(query) == SQLITE_ROW;
  sqlite3_finalize(query);
  return taken;
}

// No suffix in a new file; the table's code, then a number, when the names are taken.
void ChooseSuffix(SqliteFile& f) {
  const std::string code = "_" + NamePart(f.notes.tableCode);
  for (int n = 1;; ++n) {
    const bool taken = std::any_of(kTableNames.begin(), kTableNames.end(), [&](const auto& name) {
      return TableTaken(f, name + f.suffix);
    });
    if (!taken || f.error != SQLITE_OK) return;
    f.suffix = n == 1 ? code : code + "_" + std::to_string(n);
  }
}

// The columns after id and label: a dimension's name each, none taken twice.
std::vector<std::string> DimensionColumns(const SinkNotes& notes) {
  std::unordered_set<std::string> taken{"id", "label"};
  std::vector<std::string> columns;
  for (const NotesDimension& d : notes.dimensions)
    columns.push_back(UniqueName(Cp437ToUtf8(d.name), taken));
  return columns;
}

// The item labels of characteristic c (from 0), one per dimension: the first one turns slowest.
std::vector<std::string> ItemsOf(const SinkNotes& notes, size_t c) {
  std::vector<std::string> items(notes.dimensions.size());
  for (size_t d = notes.dimensions.size(); d-- > 0;) {
    const std::vector<std::string>& labels = notes.dimensions[d].itemLabels;
    if (labels.empty()) continue;
    items[d] = Cp437ToUtf8(labels[c % labels.size()]);
    c /= labels.size();
  }
  return items;
}

void CreateTables(SqliteFile& f) {
  const std::vector<std::string> dimensions = DimensionColumns(f.notes);
  std::string columns, places;
  for (size_t d = 0; d < dimensions.size(); ++d) {
    columns += ", " + QuotedText(dimensions[d]) + " TEXT";
    places += ", ?" + std::to_string(d + 3);
  }
  Exec(f, "CREATE TABLE " + Table(f, "areas") + " (code TEXT, name TEXT)");
  Exec(f, "CREATE TABLE " + Table(f, "characteristics") + " (id INTEGER PRIMARY KEY, label TEXT" +
              columns + ")");
  Exec(f, "CREATE TABLE " + Table(f, "cells") +
              " (area_code TEXT, characteristic_id INTEGER, value REAL)");
  Exec(f, "CREATE TABLE " + Table(f, "metadata") + " (key TEXT, label TEXT, value TEXT)");
  sqlite3_stmt* insert =
      Prepare(f, "INSERT INTO " + Table(f, "characteristics") + " VALUES (?1, ?2" + places + ")");
  for (size_t c = 0; insert && c < f.labels.size(); ++c) {
    sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(c + 1));
    BindText(insert, 2, f.labels[c]);
    const std::vector<std::string> items = ItemsOf(f.notes, c);
    for (size_t d = 0; d < items.size(); ++d) BindText(insert, static_cast<int>(d + 3), items[d]);
    Step(f, insert);
  }
  sqlite3_finalize(insert);
  f.insertArea = Prepare(f, "INSERT INTO " + Table(f, "areas") + " VALUES (?1, ?2)");
  f.insertCell = Prepare(f, "INSERT INTO " + Table(f, "cells") + " VALUES (?1, ?2, ?3)");
}

// The database the file holds, opened in place under its write lock, its schema read: a
// file that SQLite cannot read is refused before anything is written.
bool OpenInPlace(SqliteFile& f, const std::string& path) {
  if (!Check(f, sqlite3_open_v2(path.c_str(), &f.db, SQLITE_OPEN_READWRITE, nullptr))) return false;
  sqlite3_busy_timeout(f.db, kBusyMilliseconds);
  return Exec(f, "BEGIN IMMEDIATE") && Exec(f, "SELECT count(*) FROM sqlite_master");
}

// A new database in the output's pending file, which is thrown away whole when the run fails:
// it needs no journal on disk, which a run killed in the middle would leave behind.
bool OpenNew(SqliteFile& f) {
  return Check(f, sqlite3_open_v2(f.files.path.c_str(), &f.db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)) &&
         Exec(f, "PRAGMA journal_mode = MEMORY") && Exec(f, "PRAGMA synchronous = OFF") &&
         Exec(f, "BEGIN IMMEDIATE");
}

bool IsLock(int primaryCode) {
  return primaryCode == SQLITE_BUSY || primaryCode == SQLITE_LOCKED;
}

// What the user is told of a failure that SQLite tells apart: the database locked, or a file
// it cannot read; nothing for the others, the output's write failures.
std::optional<Error> FailureError(const SqliteFile& f, int primaryCode) {
  if (IsLock(primaryCode))
    return Failure(ErrorCode::kOutputLocked, "The database is locked by another program",
                   "La base de données est verrouillée par un autre programme");
  if (primaryCode != SQLITE_NOTADB && primaryCode != SQLITE_CORRUPT) return std::nullopt;
  const std::string name = f.fileName.substr(FileNamePart(f.fileName));
  return Error{ErrorCode::kCannotOpenFile,
               name + Cp437(" is damaged or is not an SQLite database"),
               name + Cp437(" est endommagé ou n'est pas une base de données SQLite")};
}

// The failure kept as the output's, so that nothing is reported as written; what SQLite tells
// of it, when it tells what it is.
std::optional<Error> NoteFailure(SqliteFile& f) {
  const int primary = f.error & 0xff;
  f.files.output->Fail(primary == SQLITE_FULL ? failure::kDiskFull : failure::kDeviceIoError);
  return FailureError(f, primary);
}

// The database opened and its transaction begun before anything is read; a database added to
// is then written in place, its pending file given up. A failure said as such refuses the run
// at once; any other fails it as a write does. The file's first bytes are read before SQLite
// opens it: a descriptor of the file closed afterwards would drop SQLite's locks with it.
void Start(SqliteFile& f) {
  const std::string& replaced = f.files.replaces;
  const bool inPlace = !replaced.empty() && IsDatabaseFile(replaced);
  if (inPlace ? OpenInPlace(f, replaced) : OpenNew(f)) {
    if (inPlace) f.files.writeInPlace();
    return;
  }
  f.failure = NoteFailure(f);
}

void BeforeRows(SqliteFile& f, const SinkSetup& setup) {
  f.notes = setup.notes;
  f.codeWidth = setup.codeWidth;
  ChooseSuffix(f);
  CreateTables(f);
}

void StartRow(SqliteFile& f, const std::string& label) {
  const AreaParts area = SplitAreaLabel(label, f.codeWidth);
  f.areaCode = Cp437ToUtf8(area.code);
  f.characteristic = 0;
  ++f.rowsWritten;
  if (!f.insertArea) return;
  BindText(f.insertArea, 1, f.areaCode);
  BindText(f.insertArea, 2, Cp437ToUtf8(area.name));
  Step(f, f.insertArea);
}

void AddCell(SqliteFile& f, double value) {
  ++f.characteristic;
  if (!f.insertCell) return;
  BindText(f.insertCell, 1, f.areaCode);
  sqlite3_bind_int(f.insertCell, 2, f.characteristic);
  if (IsMissingValue(value))
    sqlite3_bind_null(f.insertCell, 3);
  else
    sqlite3_bind_double(f.insertCell, 3, value);
  Step(f, f.insertCell);
}

// The metadata, then the transaction committed; any failure rolls it back, and a run stopped
// before its first area is rolled back whole.
void Close(SqliteFile& f, bool stopped) {
  if (stopped && f.rowsWritten == 0) {
    f.CloseDatabase();
    return;
  }
  sqlite3_stmt* insert = Prepare(f, "INSERT INTO " + Table(f, "metadata") + " VALUES (?1, ?2, ?3)");
  for (const NotesLine& line : NotesLines(f.notes, f.rowsWritten)) {
    if (!insert) break;
    BindText(insert, 1, line.key);
    BindText(insert, 2, line.label);
    BindText(insert, 3, line.value);
    Step(f, insert);
  }
  sqlite3_finalize(insert);
  Exec(f, "COMMIT");
  Check(f, f.CloseDatabase());
  if (f.error != SQLITE_OK) f.failure = NoteFailure(f);
}

}  // namespace

TableSink SqliteSink(const SinkFiles& files, const std::string& fileName) {
  const auto file = std::make_shared<SqliteFile>();
  file->files = files;
  file->fileName = fileName;
  TableSink sink;
  sink.format = kSqliteFormat;
  sink.headerStyle = LabelStyle::Full;
  sink.start = [file](const SinkSetup&) { Start(*file); };
  sink.failure = [file] { return file->failure; };
  sink.column = [file](const std::string& label) { file->labels.push_back(Cp437ToUtf8(label)); };
  sink.beforeRows = [file](const SinkSetup& setup) { BeforeRows(*file, setup); };
  sink.row = [file](const std::string& label) { StartRow(*file, label); };
  sink.cell = [file](double value, const std::string&) { AddCell(*file, value); };
  sink.end = [file] { Close(*file, false); };
  sink.stopped = [file] { Close(*file, true); };
  return sink;
}

}  // namespace tbx
