/*
 * Prints what a database's tables hold, as JSON or as indented text. DescribeTables reads the
 * catalogue, chooses the database and asks the session for a description, returning at the first
 * step that fails, before anything is printed. One of two writers then walks the same
 * DatabaseDescription, from tables to dimensions, items and geography. Texts of the description
 * pass through Utf8 on their way out, whereas the fixed words are UTF-8 literals already.
 */
#include "cli/table_describe.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "machine/cp437.h"

namespace tbx {
namespace {

using Json = nlohmann::ordered_json;

std::string Utf8(const std::string& cp437) {
  return Cp437ToUtf8(cp437);
}

Json JsonText(const TextInBoth& text) {
  return {{"en", Utf8(text.english)}, {"fr", Utf8(text.french)}};
}

Json JsonDimension(const DescribedDimension& d) {
  Json items = Json::array();
  for (const DescribedItem& item : d.items)
    items.push_back({{"number", item.number}, {"text", JsonText(item.text)}});
  // An empty code is written as null, so a program can tell "no code" from a real one.
  return {{"number", d.number},
          {"code", d.code.empty() ? Json(nullptr) : Json(Utf8(d.code))},
          {"title", JsonText(d.title)},
          {"items", std::move(items)}};
}

Json JsonGeography(const DescribedGeography& g, bool withAreas) {
  Json levels = Json::array();
  for (size_t l = 0; l < g.levels.size(); ++l)
    levels.push_back({{"level", l + 1}, {"label", JsonText(g.levels[l])}});
  Json geography{{"form", g.textForm ? "text" : "indexed"},
                 {"areaCount", g.areaCount},
                 {"hierarchy", std::move(levels)}};
  // Without withAreas the "areas" key is absent, not an empty array; areaCount is given either
  // way.
  if (withAreas) {
    Json areas = Json::array();
    for (const DescribedArea& a : g.areas)
      areas.push_back({{"code", Utf8(a.code)}, {"name", Utf8(a.name)}});
    geography["areas"] = std::move(areas);
  }
  return geography;
}

// One line of JSON; a byte that is not UTF-8 becomes U+FFFD rather than ending the output.
void WriteJson(std::ostream& out, const DatabaseDescription& db, bool withAreas) {
  // Starting from an array makes a database without tables give [] where a default Json would give
  // null.
  Json tables = Json::array();
  for (const DescribedTable& t : db.tables) {
    Json dimensions = Json::array();
    for (const DescribedDimension& d : t.dimensions) dimensions.push_back(JsonDimension(d));
    tables.push_back({{"number", t.number},
                      {"code", Utf8(t.code)},
                      {"title", JsonText(t.title)},
                      {"cellsPerArea", t.cellsPerArea},
                      {"flat", t.flat},
                      {"dimensions", std::move(dimensions)},
                      {"geography", JsonGeography(t.geography, withAreas)}});
  }
  const Json description{
      {"database",
       {{"name", Utf8(db.name)}, {"code", Utf8(db.code)}, {"title", JsonText(db.title)}}},
      {"tables", std::move(tables)}};
  out << description.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
}

// The text's lines at an indent: the English, then the French where it differs.
void WriteText(std::ostream& out, const std::string& indent, const TextInBoth& text) {
  out << indent << Utf8(text.english) << "\n";
  if (text.french != text.english) out << indent << Utf8(text.french) << "\n";
}

// Chooses the fixed words by the interface language; the database's own texts don't go through it,
// as they are shown in both languages.
struct Words {
  bool english;
  std::string operator()(const char* en, const char* fr) const { return english ? en : fr; }
};

void WriteDimension(std::ostream& out, const Words& say, const DescribedTable& t,
                    const DescribedDimension& d) {
  const std::string items = std::to_string(d.items.size());
  // A flat table gets only its count of items here: the dimension's number, code and title are
  // left out.
  if (t.flat)
    out << "  " << say("Characteristics: ", "Caractéristiques : ") << items << "\n";
  else
    out << "  Dimension " << d.number << ", code " << Utf8(d.code) << say(": ", " : ") << items
        << say(" items", " caractéristiques") << "\n";
  if (!t.flat) WriteText(out, "    ", d.title);
  for (const DescribedItem& item : d.items) {
    std::string number = std::to_string(item.number);
    // Right-aligns the number in five columns: 42 gets three spaces. The size test matters because
    // the subtraction is unsigned: for six digits, 5 - 6 would wrap to a huge count.
    number.insert(0, number.size() < 5 ? 5 - number.size() : 0, ' ');
    out << "  " << number << "  " << Utf8(item.text.english) << "\n";
    // Nine spaces (2 + 5 for the number + 2) put the French right under the English, for numbers
    // of up to five digits.
    if (item.text.french != item.text.english) out << "         " << Utf8(item.text.french) << "\n";
  }
}

void WriteGeography(std::ostream& out, const Words& say, const DescribedGeography& g,
                    bool withAreas) {
  out << "  " << say("Geography: ", "Géographie : ")
      << (g.textForm ? say("text", "texte") : say("indexed", "indexée")) << ", " << g.areaCount
      << say(" areas", " lieux") << "\n";
  // Levels are stored from 0 but shown from 1, as in the JSON.
  for (size_t l = 0; l < g.levels.size(); ++l) {
    out << "  " << say("Hierarchy level ", "Niveau de hiérarchie ") << l + 1 << say(": ", " : ")
        << Utf8(g.levels[l].english);
    if (g.levels[l].french != g.levels[l].english) out << " / " << Utf8(g.levels[l].french);
    out << "\n";
  }
  if (!withAreas) return;
  out << "  " << say("Areas:", "Lieux :") << "\n";
  for (const DescribedArea& a : g.areas)
    out << "    " << Utf8(a.code) << "  " << Utf8(a.name) << "\n";
}

void WriteText(std::ostream& out, const DatabaseDescription& db, bool withAreas, bool english) {
  const Words say{english};
  out << say("Database ", "Base de données ") << Utf8(db.name) << ", code " << Utf8(db.code)
      << "\n";
  WriteText(out, "  ", db.title);
  for (const DescribedTable& t : db.tables) {
    out << say("Table ", "Tableau ") << t.number << ", code " << Utf8(t.code) << say(": ", " : ")
        << t.cellsPerArea << say(" cells per area", " cases par lieu") << "\n";
    WriteText(out, "  ", t.title);
    for (const DescribedDimension& d : t.dimensions) WriteDimension(out, say, t, d);
    WriteGeography(out, say, t.geography, withAreas);
  }
}

}  // namespace

CliStatus DescribeTables(const CliSettings& settings, const DescribeRequest& request,
                         std::ostream& out) {
  CliProgram cli(settings);
  const ProgramState& s = cli.program.state;
  if (CliStatus status = ReadCatalogue(cli); !status.ok()) return status;
  if (CliStatus status = StatusOf(s, cli.session.ChooseDatabase(Cp437(request.database)));
      !status.ok())
    return status;
  // request.areas is passed here and again to the writer, which prints the area list from what
  // this description holds.
  const Result<DatabaseDescription> described =
      cli.session.Describe(Cp437(request.table), request.areas);
  if (!described.ok()) return StatusOf(s, described);
  if (request.json)
    WriteJson(out, described.value(), request.areas);
  else
    WriteText(out, described.value(), request.areas, settings.uiEnglish);
  return {};
}

}  // namespace tbx
