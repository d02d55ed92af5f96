/*
 * Has output files read by programs other than the one under test and brings their answers into a
 * common form. The Missing functions name the first tool that is absent, or return nothing when
 * the tools they look for are found, so they belong before the reading functions. Most readers run
 * a shell command that prints CSV, which CsvRows splits into rows; Parquet comes back as JSON
 * instead. Scripts that print several kinds of line put the kind in the first field, for LinesOf
 * or ReadStataFile to sort out. ReaderTable sets up the small table whose labels and values the
 * answers can be compared with.
 */
#include "support/independent_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "machine/cp437.h"
#include "retrieval/cell_labels.h"
#include "support/extraction_fixture.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

const std::string kReaderDir = std::string(TBX_SOURCE_DIR) + "/tests/readers";

// Only the exit status counts; both output streams are thrown away. A command the shell cannot
// find also gives a status other than 0.
bool Succeeds(const std::string& command) {
  return std::system((command + " > /dev/null 2>&1").c_str()) == 0;
}

// The first python3 that has the module: the one on PATH may be another installation than the
// one Debian's packages go into.
std::optional<std::string> PythonWith(const std::string& module) {
  for (const char* python : {"python3", "/usr/bin/python3"})
    if (Succeeds(std::string(python) + " -c 'import " + module + "'")) return python;
  return std::nullopt;
}

// Inside single quotes the shell gives no character a special meaning but the quote itself. That
// one closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

}  // namespace

std::optional<std::string> MissingReader() {
  if (!Succeeds("node --version"))
    return "node is not installed, so the files cannot be read by SheetJS";
  if (!std::filesystem::exists(kReaderDir + "/node_modules/xlsx/package.json"))
    return "the xlsx package is missing: tools/setup.sh installs it";
  if (!Succeeds("command -v dbview"))
    return "dbview is not installed (tools/setup.sh installs dbview), so no second reader of dBASE";
  return std::nullopt;
}

// The last field of the last row is the one being filled, so parsing starts with one row of one
// empty field. The line feed that ends the text leaves such a row behind, and the loop at the end
// removes it; blank rows in the middle stay. Empty text gives no rows at all.
Rows CsvRows(const std::string& text) {
  Rows rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    std::string& field = rows.back().back();
    // A doubled quote inside a quoted field stands for one quote and must be tested before the
    // closing quote. The text "a""b",c gives the fields a"b and c.
    if (quoted && ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (ch == '"') {
      quoted = !quoted;
    } else if (!quoted && ch == ',') {
      rows.back().emplace_back();
    } else if (!quoted && ch == '\n') {
      rows.emplace_back(1);
    } else {
      // Commas and line feeds inside quotes end up here as data, so one field may hold several
      // lines.
      field += ch;
    }
  }
  while (!rows.empty() && rows.back() == std::vector<std::string>(1)) rows.pop_back();
  return rows;
}

// options is passed to the shell unquoted, so one string can carry several arguments.
Rows ReadBack(const std::string& path, const std::string& options) {
  return CsvRows(
      CommandOutput("node '" + kReaderDir + "/to_csv.js' '" + path + "' " + options).value_or(""));
}

std::optional<std::string> MissingModernReader() {
  // The basic tools are checked first, so a caller of this function need not call MissingReader
  // too.
  if (auto why = MissingReader()) return why;
  if (!std::filesystem::exists(kReaderDir + "/node_modules/jsonstat-toolkit/package.json"))
    return "jsonstat-toolkit is missing: tools/setup.sh installs it";
  if (!Succeeds("command -v sqlite3"))
    return "the sqlite3 shell is not installed (tools/setup.sh installs sqlite3)";
  if (!PythonWith("openpyxl"))
    return "openpyxl is not installed (tools/setup.sh installs python3-openpyxl)";
  return std::nullopt;
}

Rows ReadWorkbookSheet(const std::string& path, int sheet) {
  // When no python3 has the module, plain python3 is tried all the same.
  const std::string command = PythonWith("openpyxl").value_or("python3") + " " +
                              Quoted(kReaderDir + "/xlsx_sheet.py") + " " + Quoted(path) + " " +
                              std::to_string(sheet);
  return CsvRows(CommandOutput(command).value_or(""));
}

// The answer has a "columns" row, a "types" row and then one "row" line per record, which LinesOf
// can pick apart. Floats are printed with repr, which keeps all their digits, and missing ones
// become empty fields.
Rows ReadExcelFrame(const std::string& path) {
  constexpr char kFrameLister[] = R"(import csv, math, sys, pandas
frame = pandas.read_excel(sys.argv[1])
out = csv.writer(sys.stdout, lineterminator='\n')
out.writerow(['columns'] + [str(c) for c in frame.columns])
out.writerow(['types'] + [str(t) for t in frame.dtypes])
def text(v):
    if isinstance(v, float):
        return '' if math.isnan(v) else repr(v)
    return str(v)
for row in frame.itertuples(index=False):
    out.writerow(['row'] + [text(v) for v in row])
)";
  return CsvRows(CommandOutput(PythonWith("pandas").value_or("python3") + " -c " +
                               Quoted(kFrameLister) + " " + Quoted(path))
                     .value_or(""));
}

// The statement travels as one quoted argument, so it may contain blanks and quotes of its own.
Rows QueryDatabase(const std::string& path, const std::string& sql) {
  return CsvRows(CommandOutput("sqlite3 -csv " + Quoted(path) + " " + Quoted(sql)).value_or(""));
}

Rows ReadJsonStat(const std::string& path) {
  return CsvRows(
      CommandOutput("node " + Quoted(kReaderDir + "/jsonstat_cells.js") + " " + Quoted(path))
          .value_or(""));
}

std::optional<std::string> MissingParquetReader() {
  if (!Succeeds("node --version")) return "node is not installed, so no Parquet reader can run";
  for (const char* package : {"@duckdb/node-api", "hyparquet", "hyparquet-compressors"})
    if (!std::filesystem::exists(kReaderDir + "/node_modules/" + package + "/package.json"))
      return std::string(package) + " is missing: tools/setup.sh installs it";
  return std::nullopt;
}

// A command without a result gives a null value and records no failure here. An answer that is not
// JSON fails the test and shows what was printed, then gives null as well.
nlohmann::json ReadParquet(const std::string& reader, const std::string& path) {
  const std::optional<std::string> out = CommandOutput(
      "node " + Quoted(kReaderDir + "/parquet_table.mjs") + " " + reader + " " + Quoted(path));
  if (!out) return nlohmann::json();
  // The last argument turns exceptions off; bad text comes back as a discarded value.
  const nlohmann::json read = nlohmann::json::parse(*out, nullptr, false);
  if (read.is_discarded()) ADD_FAILURE() << reader << " answered:\n" << *out;
  return read.is_discarded() ? nlohmann::json() : read;
}

// Picks the rows whose first field is kind and drops that field: {"row", "1", "2"} becomes {"1",
// "2"}. An empty row is passed over, as it has no first field to compare.
Rows LinesOf(const Rows& rows, const std::string& kind) {
  Rows lines;
  for (const std::vector<std::string>& row : rows)
    if (!row.empty() && row[0] == kind) lines.emplace_back(row.begin() + 1, row.end());
  return lines;
}

// Two dimensions with two items each, all marked, make four columns for each of the two areas.
// Level 1 is marked before level 2, because MarkLevelItems records the levels in the order of its
// calls. The text and screen languages are set together, so labels and messages agree.
ReaderTable::ReaderTable(const std::string& script, bool inFrench,
                         const std::vector<std::vector<double>>& areaValues)
    : t(script), values(areaValues), french(inFrench) {
  Program& p = t.program;
  p.state.textEnglish = !french;
  p.state.uiEnglish = !french;
  const FixtureDatabase db = WriterDatabase({{"A", 2, "Dimension A", Cp437("Dimension A")},
                                             {"B", 2, "Dimension B", Cp437("Dimension B")}});
  WriteWriterDatabase(p, dir, db,
                      {{codes[0], names[0], {}, {}}, {codes[1], Cp437(names[1]), {}, {}}}, values);
  MarkLevelItems(p, 1, {1, 2});
  MarkLevelItems(p, 2, {1, 2});
  MarkAllAreas(p, 2);
}

// Dimension B changes fastest: columns 0 to 3 are the item pairs (1,1), (1,2), (2,1) and (2,2).
// The name parts have to be the database code followed by the dimension code, as the descriptor
// files are named.
std::string ReaderTable::Label(size_t c) const {
  const int a = static_cast<int>(c / 2) + 1, b = static_cast<int>(c % 2) + 1;
  return Cp437ToUtf8(FixtureItemText("TSA", a, !french) + kLabelJoin +
                     FixtureItemText("TSB", b, !french));
}

// Each byte becomes the character with the same number, with no code page applied: an é, byte 0x82
// in code page 437, turns into U+0082. The unsigned loop variable keeps bytes from 0x80 up from
// becoming negative.
std::string AsReaderSees(const std::string& cp437) {
  std::string utf8;
  for (unsigned char byte : cp437) AppendUtf8(utf8, byte);
  return utf8;
}

namespace {

// pandas's reading of a Stata file as lines of CSV, each led by what it holds; pandas reads no
// notes, so they are read from the file's characteristics as Stata's description of its
// format lays them out: after <ch>, a 4-byte length, the variable's and the characteristic's
// names in 129 bytes each and the text ended by a zero; the file's notes are those of "_dta"
// named note1, note2...
constexpr char kStataLister[] = R"(import csv, math, re, struct, sys, pandas
with pandas.read_stata(sys.argv[1], iterator=True) as r:
    frame = r.read(convert_missing=False)
    labels = r.variable_labels()
    out = csv.writer(sys.stdout, lineterminator='\n')
    out.writerow(['label', r.data_label])
    out.writerow(['names'] + list(frame.columns))
    out.writerow(['labels'] + [labels[c] for c in frame.columns])
    out.writerow(['types'] + [str(frame[c].dtype) for c in frame.columns])
    def text(v):
        if isinstance(v, float):
            return '' if math.isnan(v) else repr(v)
        return v
    for row in frame.itertuples(index=False):
        out.writerow(['row'] + [text(v) for v in row])
data = open(sys.argv[1], 'rb').read()
order = '<' if b'<byteorder>LSF' in data[:100] else '>'
section = data[data.index(b'<characteristics>'):data.index(b'</characteristics>')]
notes = {}
at = section.find(b'<ch>')
while at >= 0:
    length = struct.unpack(order + 'I', section[at + 4:at + 8])[0]
    body = section[at + 8:at + 8 + length]
    variable, name = (body[k:k + 129].split(b'\0')[0].decode() for k in (0, 129))
    match = re.fullmatch('note([1-9][0-9]*)', name)
    if variable == '_dta' and match:
        notes[int(match.group(1))] = body[258:].split(b'\0')[0].decode('utf-8')
    at = section.find(b'<ch>', at + 8 + length)
for n in sorted(notes):
    out.writerow(['note', notes[n]])
)";

// Takes blanks off both ends only. A field of nothing but blanks has no first character to find
// and gives an empty string.
std::string Stripped(const std::string& field) {
  const size_t first = field.find_first_not_of(' ');
  return first == std::string::npos ? ""
                                    : field.substr(first, field.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::optional<std::string> MissingStatsReader() {
  if (!PythonWith("pandas")) return "pandas is not installed (tools/setup.sh installs python3-pandas)";
  if (!Succeeds("command -v pspp")) return "GNU PSPP is not installed (tools/setup.sh installs pspp)";
  return std::nullopt;
}

std::string CompareCsvWithWorkbook(const std::string& csvPath, const std::string& xlsxPath) {
  return CommandOutput(PythonWith("pandas").value_or("python3") + " " +
                       Quoted(kReaderDir + "/csv_matches_xlsx.py") + " " + Quoted(csvPath) + " " +
                       Quoted(xlsxPath))
      .value_or("");
}

// The first field of each line says which member the rest belongs to. Lines of kind "row" and
// "note" repeat and are appended; the others fill their member whole. Missing numbers arrive as
// empty fields, and notes arrive sorted by their number.
StatsFileRead ReadStataFile(const std::string& path) {
  const Rows rows = CsvRows(CommandOutput(PythonWith("pandas").value_or("python3") + " -c " +
                                          Quoted(kStataLister) + " " + Quoted(path))
                                .value_or(""));
  StatsFileRead read;
  for (const std::vector<std::string>& row : rows) {
    const std::vector<std::string> rest(row.begin() + 1, row.end());
    if (row[0] == "label") read.fileLabel = rest.at(0);
    if (row[0] == "names") read.names = rest;
    if (row[0] == "labels") read.labels = rest;
    if (row[0] == "types") read.types = rest;
    if (row[0] == "row") read.values.push_back(rest);
    if (row[0] == "note") read.notes.push_back(rest.at(0));
  }
  return read;
}

// PSPP answers in tables: the file's information (its label and its documents among them), its
// variables (name, position, label, ..., print format) and the data list, each table headed by
// "Table: " and its title. The file's own dictionary is read first; the data are then listed
// with the values shown in E form with all their digits.
StatsFileRead ReadSpssFile(const std::string& path, int numbers) {
  // The syntax goes into a file beside the data and the answer is read from a third file, not from
  // the command's output. The directory argument is empty because path is already complete. The
  // second run overwrites the files of the first.
  auto run = [&path](const std::string& syntax) {
    WriteTextFile("", path + ".sps", syntax);
    CommandOutput("pspp -o " + Quoted(path + ".csv") + " " + Quoted(path + ".sps"));
    return CsvRows(ReadWholeFile(path + ".csv"));
  };
  StatsFileRead read;
  Rows rows = run("SYSFILE INFO FILE=" + Quoted(path) + ".\n");
  std::string syntax = "GET FILE=" + Quoted(path) + ".\n";
  // The first pass takes in the dictionary tables, the second the data list. Two runs are needed
  // because the FORMATS command must name variables that only the first answer reveals.
  for (int pass = 0; pass < 2; ++pass) {
    std::string table;
    bool heading = false;
    for (const std::vector<std::string>& row : rows) {
      if (row[0].starts_with("Table: ")) {
        table = row[0].substr(7);
        // The row after a title normally holds column headings and is skipped. The file
        // information has none, so its first row already counts.
        heading = table != "File Information";
      } else if (row.size() == 1 && row[0].empty()) {
        // A blank line closes the table, so stray rows before the next title are ignored.
        table.clear();
      } else if (heading) {
        heading = false;
      } else if (table == "File Information" && row[0] == "Label") {
        read.fileLabel = row.at(1);
      } else if (table == "File Information" && row[0] == "Documents") {
        // The documents come as one field with line feeds in it, and each line becomes a note. For
        // "a\nb" the pieces run from 0 to 1 and from 2 to 3; then at is 4, past the size of 3, and
        // the loop ends.
        for (size_t at = 0, end; at <= row.at(1).size(); at = end + 1) {
          end = std::min(row[1].find('\n', at), row[1].size());
          read.notes.push_back(row[1].substr(at, end - at));
        }
      } else if (table == "Variables") {
        read.names.push_back(row.at(0));
        read.labels.push_back(row.at(2));
        read.types.push_back(row.at(7));
      } else if (table == "Data List") {
        std::vector<std::string> values;
        // A lone dot is how PSPP shows a missing number. It becomes an empty string, the same as
        // in ReadStataFile.
        for (const std::string& field : row)
          values.push_back(Stripped(field) == "." ? "" : Stripped(field));
        read.values.push_back(values);
      }
    }
    // The data list has been read by now, and a further run would bring nothing new.
    if (pass == 1) break;
    // The first two variables keep their own formats. From the third on, one digit before the
    // point and 16 after make 17 significant digits, enough to tell any two doubles apart. With
    // fewer than three variables names[2] would not exist.
    if (numbers > 0 && read.names.size() >= 3)
      syntax += "FORMATS " + read.names[2] + " TO " + read.names.back() + " (E23.16).\n";
    rows = run(syntax + "LIST.\n");
  }
  return read;
}

}  // namespace tbx
