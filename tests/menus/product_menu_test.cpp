// Product information from the Exit menu: the data path's product description and message
// file paged as at start-up, in the interface language, each pause offering F1; the menus
// again after the last page; a data path without them says so.
#include <gtest/gtest.h>

#include "machine/cp437.h"
#include "machine/fatal.h"
#include "menus/main_menu.h"
#include "support/fixture_builder.h"
#include "support/screen_expect.h"
#include "support/test_program.h"

namespace tbx {
namespace {

void WritePages(const TempDir& dir) {
  WriteTextFile(dir.path(), "PRODUCT.E", "TEST DATA\r\n\r\nSources: a survey of 2024\r\n");
  WriteTextFile(dir.path(), "PRODUCT.F",
                Cp437("DONNÉES D'ESSAI\r\n\r\nSources : une enquête de 2024\r\n"));
  WriteTextFile(dir.path(), "TBXMSG.E", "A message\r\n");
  WriteTextFile(dir.path(), "TBXMSG.F", "Un message\r\n");
}

TEST(ProductMenu, TheExitMenuShowsTheProductPagesInEitherLanguage) {
  TempDir dir;
  WritePages(dir);
  const struct {
    bool english;
    const char* keys;
    std::vector<std::string> product, message;
    const char* pause;
    const char* item;  // the Exit menu's row of the item
  } cases[] = {
      {true,
       "<A-e>P",
       {"", "  TEST DATA", "", "  Sources: a survey of 2024"},
       {"", "  A message"},
       "Press any key to continue   F1 = Help",
       "                      │Product information│"},
      {false,
       "<A-q>I",
       {"", "  DONNÉES D'ESSAI", "", "  Sources : une enquête de 2024"},
       {"", "  Un message"},
       "Presser une touche pour continuer   F1 = Aide",
       "                      │Information sur le produit│"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    for (const int keysAfter : {0, 1, 2}) {  // on the product page, the message, the menus
      TestProgram t(std::string(c.keys) + std::string(keysAfter, ' '));
      t.program.state.uiEnglish = c.english;
      t.program.state.screenMode = 9;
      t.program.state.dataPath = dir.path();
      EXPECT_FALSE(RunMenus(t));
      const TextScreen& screen = t.screen();
      if (keysAfter == 2) {  // the Exit menu again, on "Do NOT exit" as after any action
        EXPECT_TRUE(ScreenRowIs(screen, 6, c.item));
        EXPECT_TRUE(AttrIs(screen, 3, 26, 26, {15, 0}));
        continue;
      }
      EXPECT_TRUE(ScreenRowsAre(screen, 1, keysAfter == 0 ? c.product : c.message));
      EXPECT_TRUE(ScreenRowIs(screen, 25, c.pause));
      // only the product description's first page stands on blue
      EXPECT_EQ(AttrAt(screen, 2, 1).background, keysAfter == 0 ? 1 : 0);
    }
  }
}

TEST(ProductMenu, ADataPathWithoutProductPagesSaysSo) {
  TempDir dir;
  for (const bool english : {true, false}) {
    TestProgram t(english ? "<A-e>P" : "<A-q>I");
    t.program.state.uiEnglish = english;
    t.program.state.dataPath = dir.path();
    EXPECT_FALSE(RunMenus(t));
    EXPECT_EQ(Trimmed(RowText(t.screen(), 25)),
              Cp437(english ? "No product information on this data path"
                            : "Aucune information sur le produit dans ce chemin"));
  }
}

}  // namespace
}  // namespace tbx
