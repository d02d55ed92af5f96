/*
 * Lists the databases of a data path with their titles in English and French, as text or as JSON.
 * ListCatalogue opens each catalogue entry in turn on one CliProgram; ReadInFrench hands back a
 * copy of the French definition and leaves the English one in the program, and ListDatabase pairs
 * the two into plain records. The writers work from those records alone, after the last database
 * is read, so a failure halfway returns its status and writes nothing to out.
 */
#include "cli/catalogue_listing.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

#include "database/definition.h"
#include "formats/text_columns.h"
#include "machine/cp437.h"

namespace tbx {
namespace {

struct Titles {
  std::string english, french;  // UTF-8
};

struct ListedDimension {
  std::string code;
  int items = 0;
  Titles title;
};

struct ListedTable {
  int number = 0;
  std::string code;
  int32_t cells = 0;
  int32_t areas = 0;
  Titles title;
  std::vector<ListedDimension> dimensions;
};

struct ListedDatabase {
  std::string name;
  int version = 0;
  Titles title;
  std::vector<ListedTable> tables;
};

std::string Text(const std::string& cp437) {
  return Cp437ToUtf8(Trimmed(cp437));
}

// The definition of catalogue entry k with its texts in French, then in English.
Result<DatabaseDefinition> ReadInFrench(CliProgram& cli, int entry) {
  if (Result<void> read = cli.session.SetTextLanguage(false); !read.ok()) return read.error();
  if (Result<void> read = cli.session.OpenDatabase(entry); !read.ok()) return read.error();
  // A copy and not a reference, because the switch to English below changes the texts in
  // program.definition and both sets are needed at once. On success the entry stays open in
  // English, which ListDatabase relies on.
  DatabaseDefinition french = cli.program.definition;
  if (Result<void> read = cli.session.SetTextLanguage(true); !read.ok()) return read.error();
  return french;
}

// p must still have open the entry that french was read from. The French titles are looked up by
// the table and dimension numbers of p's definition, so a definition of another database would
// give wrong titles or an index out of range.
ListedDatabase ListDatabase(const Program& p, const DatabaseDefinition& french) {
  const DatabaseDefinition& d = p.definition;
  ListedDatabase db{Cp437ToUtf8(p.state.activeDatabase),
                    d.formatVersion,
                    {Text(d.databaseTitle), Text(french.databaseTitle)},
                    {}};
  // Tables count from 1, and t is also the number shown in the listing.
  for (int t = 1; t <= d.tableCount; ++t) {
    const TableDef& table = d.tables[t];
    // A transposed database holds its areas where the cells would be; a table with
    // dimensions has a cell for each combination of their items.
    const int32_t cells = d.transposedDatabase ? d.areaCount
                          : table.tableDimensions.empty()
                              ? table.cellsPerArea
                              : static_cast<int32_t>(DimensionCellCount(d, table));
    // The two counts change places in a transposed database: with an areaCount of 50 and a
    // cellsPerArea of 12 it lists 50 cells and 12 areas, where a plain table without dimensions
    // lists 12 cells and 50 areas.
    ListedTable listed{t,
                       Text(table.tableCode),
                       cells,
                       d.transposedDatabase ? table.cellsPerArea : d.areaCount,
                       {Text(table.tableTitle), Text(french.tables[t].tableTitle)},
                       {}};
    // Each n is an index into the dimensions of the whole database, not a position within the
    // table.
    for (int16_t n : table.tableDimensions) {
      const DimensionDef& dim = d.dimensions[n];
      listed.dimensions.push_back(
          {Text(dim.dimensionCode),
           dim.itemCount,
           {Text(dim.dimensionTitle), Text(french.dimensions[n].dimensionTitle)}});
    }
    db.tables.push_back(std::move(listed));
  }
  return db;
}

using Json = nlohmann::ordered_json;

// A braced list of pairs that each start with a string becomes a JSON object, and ordered_json
// keeps the keys in the order written.
Json JsonTitles(const Titles& t) { return {{"en", t.english}, {"fr", t.french}}; }

// One line of JSON; a byte that is not UTF-8 (a title the database did not encode as the
// program expects) becomes U+FFFD rather than ending the listing.
void WriteJson(std::ostream& out, const std::vector<ListedDatabase>& dbs) {
  Json databases = Json::array();
  for (const ListedDatabase& db : dbs) {
    Json tables = Json::array();
    for (const ListedTable& t : db.tables) {
      Json dimensions = Json::array();
      for (const ListedDimension& d : t.dimensions)
        dimensions.push_back({{"code", d.code}, {"items", d.items}, {"title", JsonTitles(d.title)}});
      tables.push_back({{"number", t.number}, {"code", t.code}, {"cells", t.cells},
                        {"areas", t.areas}, {"title", JsonTitles(t.title)},
                        {"dimensions", std::move(dimensions)}});
    }
    databases.push_back({{"name", db.name}, {"formatVersion", db.version},
                         {"title", JsonTitles(db.title)}, {"tables", std::move(tables)}});
  }
  out << Json{{"databases", std::move(databases)}}.dump(-1, ' ', false,
                                                        Json::error_handler_t::replace)
      << "\n";
}

void WriteText(std::ostream& out, const std::vector<ListedDatabase>& dbs) {
  for (const ListedDatabase& db : dbs) {
    out << db.name << "  " << db.version << "  " << db.title.english << " / " << db.title.french
        << "\n";
    for (const ListedTable& t : db.tables) {
      out << "  table " << t.number << "  " << t.code << "  " << t.cells << " cells, " << t.areas
          << " areas  " << t.title.english << " / " << t.title.french << "\n";
      for (const ListedDimension& d : t.dimensions)
        out << "    dimension " << d.code << "  " << d.items << " items  " << d.title.english
            << " / " << d.title.french << "\n";
    }
  }
}

}  // namespace

CliStatus ListCatalogue(const CliSettings& settings, bool json, std::ostream& out) {
  CliProgram cli(settings);
  const Program& p = cli.program;
  std::vector<ListedDatabase> dbs;
  if (CliStatus opened = ReadCatalogue(cli); !opened.ok()) return opened;
  // Entries count from 1. With a count of 0 the loop is skipped, and the JSON is still a document,
  // with an empty databases array.
  for (int entry = 1; entry <= p.catalogue.count; ++entry) {
    const Result<DatabaseDefinition> french = ReadInFrench(cli, entry);
    if (!french.ok()) return StatusOf(p.state, french);
    dbs.push_back(ListDatabase(p, french.value()));
  }
  if (json)
    WriteJson(out, dbs);
  else
    WriteText(out, dbs);
  return {};
}

}  // namespace tbx
