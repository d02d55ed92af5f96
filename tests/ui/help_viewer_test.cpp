/*
 * Tests the help window and the search for its file, TBX.HLP. Most tests write a help file into a
 * scratch directory, make that the current one, set PATH, and call ShowHelp with a key script. An
 * open window waits for a key, so a script that runs out throws ScriptEnded and leaves the window
 * to be examined, while a normal return means that the window closed or never opened. The later
 * tests cover the order of the directories searched and a run of the built program itself.
 */
#include "ui/help_viewer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "machine/cp437.h"
#include "machine/speaker.h"
#include "support/fixture_builder.h"
#include "support/screen_expect.h"
#include "support/test_program.h"
#include "support/working_directory.h"
#include "ui/help_file.h"

namespace tbx {
namespace {

// The help search reads the working directory and PATH; each test sets both and puts them
// back, so the rest of the suite runs where it started.
struct SearchPlaces {
  // Empty when PATH was not set at all, which the destructor restores by unsetting it rather than
  // by setting an empty value.
  std::optional<std::string> savedPath;
  ChangedDirectory inDir;

  SearchPlaces(const std::string& dir, const std::string& path) : inDir(dir) {
    if (const char* p = std::getenv("PATH")) savedPath = p;
    setenv("PATH", path.c_str(), 1);
  }
  // The body puts PATH back first; inDir then returns to the old directory as it is destroyed.
  ~SearchPlaces() {
    if (savedPath)
      setenv("PATH", savedPath->c_str(), 1);
    else
      unsetenv("PATH");
  }
};

std::vector<std::string> Numbered(const std::string& word, int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(word + " " + std::to_string(i));
  return lines;
}

// A topic with the same text in both languages.
HelpTopic TopicOf(const std::string& title, const std::vector<std::string>& lines) {
  return {title, title, lines, lines};
}

void WriteHelp(const std::string& dir, const std::vector<HelpTopic>& topics) {
  WriteTextFile(dir, "TBX.HLP", BuildHelpFile(topics));
}

// A help file of one topic in the working directory, and a program on topic 1.
struct HelpCase {
  // The order of the members matters: places needs dir's path, and in destruction the current
  // directory is left before dir goes.
  TempDir dir;
  SearchPlaces places{dir.path(), ""};
  TestProgram t;
  // The help file is written after the program is built but before ShowHelp, which is what looks
  // for it.
  HelpCase(const HelpTopic& topic, const char* script) : t(script) {
    WriteHelp(dir.path(), {topic});
    t.program.state.helpContext = 1;
  }
  // Shows help until the script runs out, leaving the window on the screen.
  void ShowUntilScriptEnds() { EXPECT_THROW(ShowHelp(UiOf(t.program)), ScriptEnded); }
};

std::string Repeat(const std::string& utf8, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += utf8;
  return out;
}

// A text row of the window: the side borders with the text (UTF-8) from column 4.
std::string TextRow(const std::string& utf8) {
  size_t length = Cp437(utf8).size();
  return " │ " + utf8 + std::string(75 - length, ' ') + "│";
}

// The 76 dashes fill columns 3 to 78. In the marked border the key hints take 16 of them: 29 + 16
// + 31 = 76.
const std::string kPlainBottom = " └" + Repeat("─", 76) + "┘";
const std::string kMarkedBottom =
    " └" + Repeat("─", 29) + "╢ ↑↓ PgUp PgDn ╟" + Repeat("─", 31) + "┘";

::testing::AssertionResult ShowsLines(const TextScreen& screen, const std::string& word,
                                      int firstLine) {
  // Valid only for a full window, whose 20 text rows are screen rows 3 to 22.
  std::vector<std::string> rows;
  for (int i = 0; i < 20; ++i) rows.push_back(TextRow(word + " " + std::to_string(firstLine + i)));
  return ScreenRowsAre(screen, 3, rows);
}

// The title with its two marks takes 8 of the 76 columns, leaving 32 on the left and 36 on the
// right. The text colour covers columns 4 to 77 only; column 78 is still in the border's colour
// when the window is first drawn.
TEST(HelpViewer, TwentyLinesFillTheWindowWithoutMarks) {
  HelpCase c(TopicOf("Twenty", Numbered("Line", 20)), "");
  c.ShowUntilScriptEnds();
  const TextScreen& s = c.t.screen();
  EXPECT_TRUE(ScreenRowIs(s, 2, " ┌" + Repeat("─", 32) + "┤Twenty├" + Repeat("─", 36) + "┐"));
  EXPECT_TRUE(ShowsLines(s, "Line", 1));
  EXPECT_TRUE(ScreenRowIs(s, 23, kPlainBottom));
  EXPECT_TRUE(ScreenRowIs(s, 1, ""));
  EXPECT_TRUE(ScreenRowIs(s, 24, ""));
  EXPECT_TRUE(AttrIs(s, 2, 2, 79, {1, 7}));
  EXPECT_TRUE(AttrIs(s, 23, 2, 79, {1, 7}));
  EXPECT_TRUE(AttrIs(s, 10, 2, 3, {1, 7}));
  EXPECT_TRUE(AttrIs(s, 10, 4, 77, {0, 7}));
  EXPECT_TRUE(AttrIs(s, 10, 78, 79, {1, 7}));
}

// The bottom border stays on row 23 whatever the length, so two lines take rows 21 and 22 and the
// top border moves down to row 20.
TEST(HelpViewer, AShortTopicSitsOnTheBottomBorder) {
  HelpCase c(TopicOf("Two", Numbered("Line", 2)), "");
  c.ShowUntilScriptEnds();
  EXPECT_TRUE(ScreenRowIs(c.t.screen(), 19, ""));
  EXPECT_TRUE(
      ScreenRowIs(c.t.screen(), 20, " ┌" + Repeat("─", 34) + "┤Two├" + Repeat("─", 37) + "┐"));
  EXPECT_TRUE(
      ScreenRowsAre(c.t.screen(), 21, {TextRow("Line 1"), TextRow("Line 2"), kPlainBottom}));
}

// With 20 lines there is nothing to scroll, so even Down and PgDn close the window. A blank row 2
// shows that the top border is gone.
TEST(HelpViewer, AWindowThatShowsEverythingClosesOnAnyKey) {
  for (const char* key : {"<Down>", "<PgDn>", "x", "<Esc>", "<F1>"}) {
    HelpCase c(TopicOf("Twenty", Numbered("Line", 20)), key);
    ShowHelp(UiOf(c.t.program));
    EXPECT_TRUE(c.t.backend.finished()) << key;
    EXPECT_TRUE(ScreenRowIs(c.t.screen(), 2, "")) << key;
  }
}

TEST(HelpViewer, TwentyOneLinesGetTheMarksAndScroll) {
  HelpCase c(TopicOf("More", Numbered("Line", 21)), "<Down>");
  c.ShowUntilScriptEnds();
  const TextScreen& s = c.t.screen();
  EXPECT_TRUE(ScreenRowIs(s, 23, kMarkedBottom));
  EXPECT_TRUE(ShowsLines(s, "Line", 2));
  // the line scrolled in is written whole from column 3, in the text colour
  EXPECT_TRUE(AttrIs(s, 22, 3, 78, {0, 7}));
  EXPECT_TRUE(AttrIs(s, 22, 79, 79, {1, 7}));
}

// With 30 lines the last window starts at 30 - 20 + 1 = 11, so further steps down change nothing.
// Three Downs and an Up end at 1 + 3 - 1 = 3.
TEST(HelpViewer, PagingStopsAtTheEnds) {
  struct Case {
    const char* keys;
    int firstShown;
  } cases[] = {
      {"<PgDn>", 11},  // ten single-line steps, then the end
      {"<PgDn><PgDn>", 11}, {"<PgDn><Down>", 11},
      {"<PgDn><PgUp>", 1},  {"<Down><Down><Down><Up>", 3},
      {"<Up><PgUp>", 1},    {"<PgDn><Home>", 1},
      {"<Down>x<Tab>", 2},  // other keys are ignored
  };
  for (const Case& k : cases) {
    HelpCase c(TopicOf("Thirty", Numbered("Line", 30)), k.keys);
    c.ShowUntilScriptEnds();
    EXPECT_TRUE(ShowsLines(c.t.screen(), "Line", k.firstShown)) << k.keys;
  }
}

TEST(HelpViewer, AScrollingWindowClosesOnEnterEscOrF1) {
  for (const char* key : {"<Enter>", "<Esc>", "<F1>", "<Click>", "<RClick>"}) {
    HelpCase c(TopicOf("More", Numbered("Line", 21)), key);
    // an open window would wait for another key and find the script at its end
    EXPECT_NO_THROW(ShowHelp(UiOf(c.t.program))) << key;
  }
}

// A line is cut at 74 characters when the window is first drawn but at 75 when it scrolls in. Down
// and then Up bring the wide line back at the top by scrolling, which fills column 78 as well.
TEST(HelpViewer, ALineScrolledInShowsItsSeventyFifthCharacter) {
  std::string wide;
  for (int i = 0; i < 80; ++i) wide += static_cast<char>('A' + i % 26);
  std::vector<std::string> lines = Numbered("Line", 20);
  lines.insert(lines.begin(), wide);
  {
    HelpCase c(TopicOf("Wide", lines), "");
    c.ShowUntilScriptEnds();
    EXPECT_EQ(RowText(c.t.screen(), 3, 3, 78), " " + wide.substr(0, 74) + " ");
  }
  HelpCase c(TopicOf("Wide", lines), "<Down><Up>");
  c.ShowUntilScriptEnds();
  EXPECT_EQ(RowText(c.t.screen(), 3, 3, 78), " " + wide.substr(0, 75));
  EXPECT_EQ(RowText(c.t.screen(), 22, 3, 78), " Line 19" + std::string(68, ' '));
}

// Each row gets its own letter, so a row restored in the wrong place or left out shows in the
// comparison. PgDn scrolls before Esc closes, to check that scrolling does not spoil what was
// saved.
TEST(HelpViewer, TheScreenAndColourComeBackAfterTheWindow) {
  HelpCase c(TopicOf("More", Numbered("Line", 25)), "<PgDn><Esc>");
  TextScreen& s = c.t.screen();
  for (int row = 1; row <= 25; ++row)
    WriteAt(s, row, 1, std::string(80, static_cast<char>('a' + row % 26)), MakeAttr(row % 16, 2));
  SetColour(s, 14, 1);
  Locate(s, 12, 30);
  std::vector<Cell> before = SaveScreenRows(s, 1, 25);
  ShowHelp(UiOf(c.t.program));
  EXPECT_TRUE(c.t.backend.finished());
  EXPECT_TRUE(SaveScreenRows(s, 1, 25) == before);
  EXPECT_EQ(s.foreground, 14);
  EXPECT_EQ(s.background, 1);
  EXPECT_EQ(s.cursorRow, 12);
  EXPECT_EQ(s.cursorCol, 30);
  EXPECT_EQ(c.t.program.state.messageLine, "");
}

// The topic is stored in CP437, as the help file holds it, and the expected rows are UTF-8. A
// single line puts the text on row 22 and the top border on row 21.
TEST(HelpViewer, AFrenchInterfaceShowsTheFrenchText) {
  HelpTopic topic{Cp437("Screen"), Cp437("Écran"), {"Line one"}, {Cp437("Première ligne")}};
  HelpCase c(topic, "");
  c.t.program.state.uiEnglish = false;
  c.ShowUntilScriptEnds();
  EXPECT_TRUE(
      ScreenRowIs(c.t.screen(), 21, " ┌" + Repeat("─", 33) + "┤Écran├" + Repeat("─", 36) + "┐"));
  EXPECT_TRUE(ScreenRowIs(c.t.screen(), 22, TextRow("Première ligne")));
}

// There is no falling back to the other language: topic 3 has English text, but a French interface
// still gets the message. The empty script makes a wait for a key throw ScriptEnded, which would
// fail the test.
TEST(HelpViewer, NoTopicGivesAMessageAndNoWindow) {
  struct Case {
    int helpContext;
    bool english;
    const char* message;
  } cases[] = {
      {0, true, "Help not available here."},  {-3, true, "Help not available here."},
      {2, true, "Help not available here."},   // a topic with no English text
      {2, false, "Aide non disponible ici."},  // nor French
      {3, false, "Aide non disponible ici."},  // English only
  };
  for (const Case& k : cases) {
    TempDir dir;
    SearchPlaces places(dir.path(), "");
    WriteHelp(dir.path(), {TopicOf("One", {"Line 1"}), HelpTopic{"Empty", "Vide", {}, {}},
                           HelpTopic{"English", "Anglais", {"Only"}, {}}});
    TestProgram t("");
    t.program.state.helpContext = static_cast<int16_t>(k.helpContext);
    t.program.state.uiEnglish = k.english;
    std::vector<Cell> before = SaveScreenRows(t.screen(), 1, 25);
    ShowHelp(UiOf(t.program));  // returns at once: it never waits for a key
    EXPECT_EQ(t.program.state.messageLine, Cp437(k.message)) << k.helpContext;
    ASSERT_EQ(t.machine().speaker.log.size(), 1u);
    EXPECT_EQ(t.machine().speaker.log[0].frequency, 800);
    EXPECT_DOUBLE_EQ(t.machine().speaker.log[0].milliseconds, kMillisecondsPerTick);
    EXPECT_TRUE(SaveScreenRows(t.screen(), 1, 25) == before);
    // The file was found and opened; it is only the topic that is missing, so the state must not
    // become NotFound.
    EXPECT_EQ(t.program.helpFile, HelpFileState::Open);
  }
}

// The outcome of the first search is kept in the program's helpFile. The second call gives its
// message again, in the language set by then, and sounds a second tone, but must not notice the
// file written between the calls.
TEST(HelpViewer, AMissingHelpFileIsLookedForOnlyOnce) {
  TempDir here, onPath;
  SearchPlaces places(here.path(), onPath.path());
  TestProgram t("");
  t.program.state.helpContext = 1;
  t.program.state.uiEnglish = false;
  ShowHelp(UiOf(t.program));
  EXPECT_EQ(t.program.helpFile, HelpFileState::NotFound);
  EXPECT_EQ(t.program.state.messageLine, "Aucun fichier HELP");
  // a help file that turns up later is not seen: the search is not repeated
  WriteHelp(onPath.path(), {TopicOf("One", {"Line 1"})});
  t.program.state.messageLine.clear();
  t.program.state.uiEnglish = true;
  ShowHelp(UiOf(t.program));
  EXPECT_EQ(t.program.state.messageLine, "No HELP file");
  ASSERT_EQ(t.machine().speaker.log.size(), 2u);
  for (const Tone& tone : t.machine().speaker.log) {
    EXPECT_EQ(tone.frequency, 250);
    EXPECT_DOUBLE_EQ(tone.milliseconds, kMillisecondsPerTick);
  }
  EXPECT_FALSE(IsOpen(t.machine().files, 9));
}

// The forms of PATH tried are an entry with and without a final slash, one after a directory
// without the file, empty entries, a semicolon as separator and a directory that does not exist.
TEST(HelpViewer, ThePathIsSearchedEntryByEntry) {
  TempDir here, elsewhere, withHelp;
  std::string dir = withHelp.path();
  dir.pop_back();  // no trailing separator
  WriteHelp(withHelp.path(), {TopicOf("Found", {"Line 1"})});
  for (const std::string& path : {dir, dir + "/", elsewhere.path() + ":" + dir, "::" + dir + ":",
                                  elsewhere.path() + ";" + dir, "/no/such/place:" + dir}) {
    // Made anew for each PATH and undone at the end of the round, so no round sees the one before.
    SearchPlaces places(here.path(), path);
    TestProgram t("");
    t.program.state.helpContext = 1;
    EXPECT_THROW(ShowHelp(UiOf(t.program)), ScriptEnded) << path;
    EXPECT_EQ(t.program.helpFile, HelpFileState::Open) << path;
    EXPECT_TRUE(IsOpen(t.machine().files, 9)) << path;
    // A title of five letters follows 33 dashes, so its left mark is in column 36, the name in 37
    // to 41 and the right mark in 42. The marks are CP437 bytes; the literal is split after the
    // first because F is a hex digit and would join the escape.
    EXPECT_EQ(RowText(t.screen(), 21, 36, 42),
              "\xB4"
              "Found\xC3")
        << path;
  }
}

// Both places hold a help file, and the title on the window tells which of them was opened.
TEST(HelpViewer, TheCurrentDirectoryComesBeforeThePath) {
  TempDir here, onPath;
  WriteHelp(here.path(), {TopicOf("Here", {"Line 1"})});
  WriteHelp(onPath.path(), {TopicOf("Path", {"Line 1"})});
  SearchPlaces places(here.path(), onPath.path());
  TestProgram t("");
  t.program.state.helpContext = 1;
  EXPECT_THROW(ShowHelp(UiOf(t.program)), ScriptEnded);
  EXPECT_EQ(RowText(t.screen(), 21, 36, 41),
            "\xB4"
            "Here\xC3");
}

// The empty entry after the colon in PATH adds no directory to the list. The program's directory
// is read from /proc/self/exe, which here is the test binary's own.
TEST(HelpViewer, TheProgramsDirectoryAndTheInstalledOneComeAfterThePath) {
  TempDir here, onPath;
  SearchPlaces places(here.path(), onPath.path() + ":");
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  std::vector<std::string> expected{".\\", Cp437(onPath.path()),
                                    Cp437(self.parent_path().string() + "/"),
                                    Cp437(self.parent_path().string() + "/../share/tbx/"),
                                    Cp437(TBX_SHARE_DIR "/")};
  EXPECT_EQ(HelpDirectories(), expected);
}

// The build leaves the help file beside the program, so the program run from elsewhere, with
// nothing on PATH, still finds it.
TEST(HelpViewer, TheProgramFindsTheHelpFileBesideItself) {
  std::filesystem::path beside = std::filesystem::path(TBX_BINARY).parent_path() / "TBX.HLP";
  ASSERT_TRUE(std::filesystem::exists(beside)) << beside;
  TempDir here, onPath;
  FixtureDatabase db;
  db.tables = {{"T1", 4, 0, {}, "Persons by age", "Personnes selon l'âge"}};
  WriteDefinitionFile(here.path(), db);
  WriteTextFile(here.path(), "keys.txt", "E<Enter><F1>");  // help on the menu bar
  // PATH is set for this one command to an empty scratch directory, so neither it nor the current
  // directory can supply the help file. The command runs after a cd, so TBX_BINARY has to be a
  // path that holds from any directory.
  std::string command = "cd '" + here.path() + "' && PATH='" + onPath.path() +
                        "' '" TBX_BINARY
                        "' --keys keys.txt --dump-screen screen.txt >/dev/null 2>&1";
  int status = std::system(command.c_str());
  // Told apart from a death by signal, for which the exit status below would mean nothing.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);  // the key script ran out with help on the screen
  std::string screen = ReadWholeFile(here.path() + "screen.txt");
  EXPECT_NE(screen.find("┤Selection Menu├"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("No HELP file"), std::string::npos) << screen;
}

// Calls the hook directly, as no key is played here. There is no help file to find, so the message
// on the message line is the sign that the hook reached ShowHelp.
TEST(HelpViewer, TheHelpKeyOfTheLineEditorOpensHelp) {
  TempDir here;
  SearchPlaces places(here.path(), "");
  TestProgram t("");
  InstallHelpKey(UiOf(t.program));
  ASSERT_TRUE(t.machine().onHelp);
  t.machine().onHelp(t.machine());
  EXPECT_EQ(t.program.state.messageLine, "No HELP file");
}

}  // namespace
}  // namespace tbx
