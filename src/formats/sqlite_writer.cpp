// The SQLite database, written by SQLite itself in one transaction, its tables keyed so that
// files of the same table join and a query reads the same in either language:
// - areas(code PRIMARY KEY, name), in output order (their rowid). A code an area written before
//   has already (a worksheet's area made with another's code) takes a number after it, "0101 2".
// - characteristics(cell INTEGER PRIMARY KEY, position, label, then per dimension of the table
//   <code>_item, <code>_en, <code>_fr): the key is the characteristic's own cell number in the
//   table, whatever the selection; position its place in this output, label its label in the
//   text language; then its item's number and the item's line in English and in French, the
//   columns named by the dimension's code, never by a title in one language. A column the
//   worksheet computed has no cell in the table: its key is negative, -1, -2... in column
//   order, which no cell number is (a join of two files may keep cell > 0), and its items and
//   lines are NULL; the keys stay whole without a NULL among them.
// - cells(area_code, cell, value, PRIMARY KEY (area_code, cell)) WITHOUT ROWID, area_code
//   referring to areas and cell to characteristics, with NULL where a value is not available:
//   the long table kept in the order of its key, which serves the look-ups by area and by area
//   and cell. It has no other index: one by cell alone, even built after the rows, would nearly
//   double the run's time and take more memory; a user who asks by cell across every area
//   makes it in one statement.
// - metadata(key, label, value) of where the table came from.
//
// The long table has a row per cell, which makes SQLite's own work per row the run's cost:
// its rows go in through statements prepared once for the output that insert up to
// kCellsPerInsert rows each, in the order of their keys, their texts bound where they lie
// (SQLITE_STATIC) rather than copied, on a connection that takes no mutexes (it is this
// output's alone). A new file is built without a
// journal (see OpenNew).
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
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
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

// The rows of the long table one statement inserts, one per characteristic of a run of them:
// enough that SQLite's cost per statement (its reset, its start and end) is spread thin, few
// enough that its parameters (the area's code, then a value per row) stay far below SQLite's
// limit and its program small.
constexpr size_t kCellsPerInsert = 256;

// The pages of a new file: SQLite's largest, 64 KB, rather than its 4 KB, so that the long
// table's millions of short rows take fewer pages, fewer splits of them and fewer writes (the
// run takes a fifth less time than with 4 KB pages; a reader who looks up a few rows reads
// 64 KB for each, no cost beside a disc's seek). The page cache of the run (a negative size is in KB):
// the long table is written in the order of its key, at the end of its tree, so 2 MB hold the
// pages it touches, and the run's memory stays the same whatever the table's size.
constexpr int kNewPageBytes = 65536;
constexpr int kCacheKilobytes = 2048;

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
  // The statements that insert a run of an area's cells, by the rows each inserts (all runs
  // but the last have kCellsPerInsert), each with the run whose keys it holds bound.
  struct CellsInsert {
    sqlite3_stmt* statement = nullptr;
    size_t run = SIZE_MAX;
  };
  std::map<size_t, CellsInsert> insertCells;
  sqlite3_stmt* runInsert = nullptr;  // the current run's
  std::vector<uint16_t> rows;         // each characteristic's row in its run's statement
  int error = SQLITE_OK;  // the first one
  std::string suffix;     // of the table names, when the file had tables of those names
  std::vector<std::string> labels;
  SinkNotes notes;
  std::vector<int32_t> cellKeys;  // each characteristic's key, in output order
  int codeWidth = 0;
  // The area being written, bound where they lie until its rows are inserted.
  std::string areaCode;
  std::string areaName;
  size_t characteristic = 0;  // the next cell's, from 0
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
    insertArea = nullptr;
    for (const auto& [rows, insert] : insertCells) sqlite3_finalize(insert.statement);
    insertCells.clear();
    runInsert = nullptr;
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

// The text bound where it lies: it must stay as it is until the statement has run.
void BindText(sqlite3_stmt* statement, int at, const std::string& text) {
  sqlite3_bind_text(statement, at, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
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

// The columns of the characteristics after cell, position and label: per dimension of the
// table its item's number and its line in English and in French, named by the dimension's
// code (AG_item, AG_en, AG_fr), so that the names are the same whatever the text language.
std::vector<std::string> DimensionColumns(const CellKeys& keys) {
  std::unordered_set<std::string> taken{"cell", "position", "label"};
  std::vector<std::string> columns;
  for (const KeyedDimension& d : keys.dimensions)
    for (const char* part : {"_item", "_en", "_fr"})
      columns.push_back(UniqueName(Cp437ToUtf8(d.code) + part, taken));
  return columns;
}

// Each characteristic's key: its cell number in the table, or for a column the worksheet
// computed, which has none, -1, -2... in column order.
std::vector<int32_t> CharacteristicKeys(const CellKeys& keys, size_t count) {
  std::vector<int32_t> cells(count);
  int32_t computed = 0;
  for (size_t c = 0; c < count; ++c)
    cells[c] = c < keys.cells.size() && keys.cells[c] > 0 ? keys.cells[c] : --computed;
  return cells;
}

// Item's line (from 1) in one language, as UTF-8; nothing for no item or a line the file lacks.
std::optional<std::string> ItemLine(const std::vector<std::string>& lines, int32_t item) {
  if (item < 1 || static_cast<size_t>(item) > lines.size()) return std::nullopt;
  return Cp437ToUtf8(lines[item - 1]);
}

void BindOptionalText(sqlite3_stmt* statement, int at, const std::optional<std::string>& text) {
  if (text)
    BindText(statement, at, *text);
  else
    sqlite3_bind_null(statement, at);
}

// Characteristic c's row: its key, its place in the output, its label, then per dimension its
// item and the item's lines.
void InsertCharacteristic(SqliteFile& f, sqlite3_stmt* insert, size_t c) {
  const CellKeys& keys = f.notes.keys;
  sqlite3_bind_int(insert, 1, f.cellKeys[c]);
  sqlite3_bind_int64(insert, 2, static_cast<sqlite3_int64>(c + 1));
  BindText(insert, 3, f.labels[c]);
  const size_t dimensions = keys.dimensions.size();
  std::vector<std::optional<std::string>> lines(2 * dimensions);  // kept until the row is in
  for (size_t d = 0; d < dimensions; ++d) {
    const size_t at = c * dimensions + d;
    const int32_t item = at < keys.items.size() ? keys.items[at] : 0;
    const int column = static_cast<int>(4 + 3 * d);
    if (item > 0)
      sqlite3_bind_int(insert, column, item);
    else
      sqlite3_bind_null(insert, column);
    lines[2 * d] = ItemLine(keys.dimensions[d].english, item);
    lines[2 * d + 1] = ItemLine(keys.dimensions[d].french, item);
    BindOptionalText(insert, column + 1, lines[2 * d]);
    BindOptionalText(insert, column + 2, lines[2 * d + 1]);
  }
  Step(f, insert);
}

// The characteristics go into the long table in runs of kCellsPerInsert, one statement per run
// and area: each run's rows in the order of their keys, so that they go to the end of the long
// table, which is kept in that order. Each characteristic's row in its run: its key's rank.
void OrderRuns(SqliteFile& f) {
  const std::vector<int32_t>& keys = f.cellKeys;
  f.rows.assign(keys.size(), 0);
  for (size_t first = 0; first < keys.size(); first += kCellsPerInsert) {
    std::vector<size_t> run(std::min(kCellsPerInsert, keys.size() - first));
    std::iota(run.begin(), run.end(), first);
    std::sort(run.begin(), run.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    for (size_t row = 0; row < run.size(); ++row) f.rows[run[row]] = static_cast<uint16_t>(row);
  }
}

// The statement that inserts run r (from 0) of an area's cells, the keys of its rows bound:
// the area's code ?1, then each row's key and value. Prepared once for the run's size, its keys
// bound again only when another run uses it (with fewer characteristics than a run holds, once
// for the whole output). A row whose key is taken fails the output (OR FAIL rather than the
// statement undone, which would need a journal of the statement).
sqlite3_stmt* InsertRun(SqliteFile& f, size_t r) {
  const size_t first = r * kCellsPerInsert;
  const size_t rows = std::min(kCellsPerInsert, f.cellKeys.size() - first);
  SqliteFile::CellsInsert& insert = f.insertCells[rows];
  if (!insert.statement) {
    std::string sql = "INSERT OR FAIL INTO " + Table(f, "cells") + " VALUES ";
    for (size_t row = 0; row < rows; ++row)
      sql += (row ? ", (?1, ?" : "(?1, ?") + std::to_string(2 * row + 2) + ", ?" +
             std::to_string(2 * row + 3) + ")";
    insert.statement = Prepare(f, sql);
  }
  if (insert.statement && insert.run != r) {
    for (size_t c = first; c < first + rows; ++c)
      sqlite3_bind_int(insert.statement, 2 * f.rows[c] + 2, f.cellKeys[c]);
    insert.run = r;
  }
  return insert.statement;
}

// The tables, keyed: an area by its code, a characteristic by its cell in the table, a value by
// both, each of these naming the row it refers to. The long table holds its rows in the order
// of its key, with no rowid.
void CreateTables(SqliteFile& f) {
  const std::vector<std::string> dimensions = DimensionColumns(f.notes.keys);
  std::string columns, places;
  for (size_t d = 0; d < dimensions.size(); ++d) {
    columns += ", " + QuotedText(dimensions[d]) + (d % 3 == 0 ? " INTEGER" : " TEXT");
    places += ", ?" + std::to_string(d + 4);
  }
  Exec(f, "CREATE TABLE " + Table(f, "areas") + " (code TEXT PRIMARY KEY, name TEXT)");
  Exec(f, "CREATE TABLE " + Table(f, "characteristics") +
              " (cell INTEGER PRIMARY KEY, position INTEGER, label TEXT" + columns + ")");
  Exec(f, "CREATE TABLE " + Table(f, "cells") + " (area_code TEXT NOT NULL REFERENCES " +
              Table(f, "areas") + " (code), cell INTEGER NOT NULL REFERENCES " +
              Table(f, "characteristics") +
              " (cell), value REAL, PRIMARY KEY (area_code, cell)) WITHOUT ROWID");
  Exec(f, "CREATE TABLE " + Table(f, "metadata") + " (key TEXT, label TEXT, value TEXT)");
  f.cellKeys = CharacteristicKeys(f.notes.keys, f.labels.size());
  sqlite3_stmt* insert = Prepare(
      f, "INSERT INTO " + Table(f, "characteristics") + " VALUES (?1, ?2, ?3" + places + ")");
  for (size_t c = 0; insert && c < f.labels.size(); ++c) InsertCharacteristic(f, insert, c);
  sqlite3_finalize(insert);
  f.insertArea = Prepare(f, "INSERT INTO " + Table(f, "areas") + " VALUES (?1, ?2)");
  OrderRuns(f);
}

// The connection is the run's alone: it takes no mutexes.
bool Open(SqliteFile& f, const std::string& path, int flags) {
  return Check(f, sqlite3_open_v2(path.c_str(), &f.db, flags | SQLITE_OPEN_NOMUTEX, nullptr));
}

// The page cache's size, set once the page size is known: set before a new page size, SQLite
// keeps a limit in pages of the old size, and the cache grows to several times its size.
bool SetCacheSize(SqliteFile& f) {
  return Exec(f, "PRAGMA cache_size = -" + std::to_string(kCacheKilobytes));
}

// The database the file holds, opened in place under its write lock, its schema read: a
// file that SQLite cannot read is refused before anything is written.
bool OpenInPlace(SqliteFile& f, const std::string& path) {
  if (!Open(f, path, SQLITE_OPEN_READWRITE)) return false;
  sqlite3_busy_timeout(f.db, kBusyMilliseconds);  // before anything reads the file
  return SetCacheSize(f) && Exec(f, "BEGIN IMMEDIATE") &&
         Exec(f, "SELECT count(*) FROM sqlite_master");
}

// A new database in the output's pending file, which is put in place only once it is whole
// and thrown away whole when the run fails: it needs no journal at all, nor the syncs that
// keep one in step with the file, and its pages are sized for the run.
bool OpenNew(SqliteFile& f) {
  return Open(f, f.files.path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) &&
         Exec(f, "PRAGMA page_size = " + std::to_string(kNewPageBytes)) && SetCacheSize(f) &&
         Exec(f, "PRAGMA journal_mode = OFF") && Exec(f, "PRAGMA synchronous = OFF") &&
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

// The area's row. A code that an area written before has already (a worksheet's area made with
// the code of another) is kept apart by a number after it, "0101 2", as names taken are.
void InsertArea(SqliteFile& f) {
  const std::string code = f.areaCode;
  for (int n = 2; f.error == SQLITE_OK && f.insertArea; ++n) {
    BindText(f.insertArea, 1, f.areaCode);
    BindText(f.insertArea, 2, f.areaName);
    const int rc = sqlite3_step(f.insertArea);
    sqlite3_reset(f.insertArea);
    if (rc != SQLITE_CONSTRAINT) {
      Check(f, rc);
      return;
    }
    f.areaCode = code + " " + std::to_string(n);
  }
}

// A row holds a value per characteristic, no fewer and no more: its last one inserts the rest
// of its cells, and none is left behind.
void CheckRowWhole(SqliteFile& f) {
  if (f.characteristic != 0 && f.characteristic != f.cellKeys.size()) Check(f, SQLITE_MISUSE);
}

void StartRow(SqliteFile& f, const std::string& label) {
  CheckRowWhole(f);
  const AreaParts area = SplitAreaLabel(label, f.codeWidth);
  f.areaCode = Cp437ToUtf8(area.code);
  f.areaName = Cp437ToUtf8(area.name);
  f.characteristic = 0;
  ++f.rowsWritten;
  InsertArea(f);
}

// The value bound in its run's statement, which inserts the run once its last value is there.
void AddCell(SqliteFile& f, double value) {
  if (f.characteristic == f.cellKeys.size()) {
    Check(f, SQLITE_MISUSE);  // a value more than there are characteristics
    return;
  }
  const size_t column = f.characteristic++;
  const size_t at = column % kCellsPerInsert;
  if (at == 0) {
    f.runInsert = InsertRun(f, column / kCellsPerInsert);
    if (f.runInsert) BindText(f.runInsert, 1, f.areaCode);
  }
  if (!f.runInsert) return;  // not prepared: the output has failed
  const int place = 2 * f.rows[column] + 3;
  if (IsMissingValue(value))
    sqlite3_bind_null(f.runInsert, place);
  else
    sqlite3_bind_double(f.runInsert, place, value);
  if (at + 1 == kCellsPerInsert || f.characteristic == f.cellKeys.size()) Step(f, f.runInsert);
}

// The metadata, then the transaction committed; any failure rolls
// it back, and a run stopped before its first area is rolled back whole (a new file, which
// has no journal to roll back from, is thrown away whole then).
void Close(SqliteFile& f, bool stopped) {
  if (stopped && f.rowsWritten == 0) {
    f.CloseDatabase();
    return;
  }
  CheckRowWhole(f);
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
  sink.cellKeys = true;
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
