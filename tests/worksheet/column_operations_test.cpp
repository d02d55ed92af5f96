#include "worksheet/column_operations.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "machine/cp437.h"

namespace tbx {
namespace {

// Three areas by nine characteristics, room for one more column: cell (r, c) holds r * 10 + c,
// except a zero in row 2 of column 2 and N/A in row 3 of column 1; column c is the table's cell
// 100 + c.
Worksheet Sheet() {
  Worksheet sheet;
  AllocateWorksheet(sheet, 3, 10);
  sheet.rowCount = 3;
  sheet.colCount = 9;
  for (int r = 1; r <= 3; ++r) sheet.rowLabels[r] = "Area " + std::to_string(r);
  for (int c = 1; c <= 9; ++c) sheet.colLabels[c] = "Item " + std::to_string(c);
  for (int c = 1; c <= 9; ++c) sheet.colCells[c] = 100 + c;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 9; ++c) SheetCell(sheet, r, c) = r * 10 + c;
  SheetCell(sheet, 2, 2) = 0;
  SheetCell(sheet, 3, 1) = NA;
  return sheet;
}

std::vector<double> Column(const Worksheet& sheet, int c) {
  std::vector<double> values;
  for (int r = 1; r <= sheet.rowCount; ++r) values.push_back(SheetCell(sheet, r, c));
  return values;
}

std::vector<std::string> RowLabels(const Worksheet& sheet) {
  return {sheet.rowLabels.begin() + 1, sheet.rowLabels.begin() + sheet.rowCount + 1};
}

std::vector<std::string> ColLabels(const Worksheet& sheet) {
  return {sheet.colLabels.begin() + 1, sheet.colLabels.begin() + sheet.colCount + 1};
}

std::vector<int32_t> ColCells(const Worksheet& sheet) {
  return {sheet.colCells.begin() + 1, sheet.colCells.begin() + sheet.colCount + 1};
}

// The tokens written out, each ended by ";": a constant as its shortest text, a column as "#" and
// its number, an operator as its sign.
std::optional<std::string> Notation(const std::optional<Postfix>& postfix) {
  if (!postfix) return std::nullopt;
  std::string text;
  for (const ExpressionToken& token : *postfix) {
    if (token.kind == TokenKind::Number || token.kind == TokenKind::Column) {
      char digits[32];
      char* end = std::to_chars(digits, digits + sizeof digits, token.value).ptr;
      text += (token.kind == TokenKind::Column ? "#" : "") + std::string(digits, end);
    } else {
      text += "+-*/"[static_cast<int>(token.kind) - static_cast<int>(TokenKind::Add)];
    }
    text += ';';
  }
  return text;
}

TEST(ColumnExpression, Postfix) {
  const struct {
    const char* infix;
    std::optional<std::string> postfix;
  } cases[] = {
      {"#1+#2*#3", "#1;#2;#3;*;+;"},
      {"(#1+#2)*#3", "#1;#2;+;#3;*;"},
      {"#1-#2-#3", "#1;#2;-;#3;-;"},
      {"#1/#2*#3", "#1;#2;/;#3;*;"},
      {"# 1 2", "#12;"},
      {"#1#2", "#1;#2;"},
      {"2(3)", "23;"},
      {"-#1", "#1;-;"},
      {"((#1)", std::nullopt},
      {")#1(", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Notation(ToPostfix(c.infix)), c.postfix) << c.infix;
}

struct ExpressionCase {
  const char* expression;
  std::vector<double> values;  // rows 1..3, when it computes
  const char* message;         // when it does not
};

template <size_t N>
void ExpectComputations(const Worksheet& sheet, const ExpressionCase (&cases)[N]) {
  for (const auto& c : cases) {
    const Result<std::vector<double>> result = ComputeColumn(sheet, c.expression);
    if (*c.message) {
      ASSERT_FALSE(result.ok()) << c.expression;
      EXPECT_EQ(result.error().code, ErrorCode::kBadExpression) << c.expression;
      EXPECT_EQ(result.error().english, c.message) << c.expression;
    } else {
      ASSERT_TRUE(result.ok()) << c.expression;
      const std::vector<double>& values = result.value();
      EXPECT_EQ(std::vector<double>(values.begin() + 1, values.end()), c.values) << c.expression;
    }
  }
}

TEST(ColumnExpression, Evaluation) {
  const double n = NA;
  const ExpressionCase cases[] = {
      {"#1+#2*#3", {11 + 12 * 13, 21 + 0 * 23, n}, ""},
      {"(#1+#2)*#3", {(11 + 12) * 13, (21 + 0) * 23, n}, ""},
      {"#1-#2-#3", {11 - 12 - 13, 21 - 0 - 23, n}, ""},
      {"#3/#2", {13.0 / 12, n, 33.0 / 32}, ""},
      {"#1+5", {16, 26, n}, ""},
      {"2(3)", {23, 23, 23}, ""},
      {"#0", {}, "No # 0"},
      {"#99", {}, "No # 99"},
      {"# 1 2", {}, "No # 12"},
      {"#1#2", {}, "Error in Expression"},
      {"#1 #2", {}, "Error in Expression"},
      {"()", {}, "Error in Expression"},
      {"-#1", {}, "Invalid Expression"},
      {"#1*-2", {}, "Invalid Expression"},
      {"((#1)", {}, "Error - parentheses"},
      {"#1+(#2+(#3+(#4+(#5+(#6+(#7+(#8+#9)))))))", {}, "Expression too complex"},
      {"#1+(#2+(#3+(#4+(#5+(#6+(#7+#8))))))", {8 * 10 + 36, 8 * 20 + 36 - 22, n}, ""},
  };
  ExpectComputations(Sheet(), cases);
}

// How an operand's text reads: a column number of two digits, or with a fraction or an exponent;
// the sign of an exponent, which is an operator; ";", which ends an operand; text without a
// number. And the errors come in the order of the tokens, a column checked where it stands.
TEST(ColumnExpression, OperandsAndTheOrderOfErrors) {
  const double n = NA;
  const ExpressionCase cases[] = {
      {"#10-#9", {1000 - 19, 2000 - 29, 3000 - 39}, ""},
      {"#1E1/#1.6", {1000.0 / 12, n, 3000.0 / 32}, ""},
      {"1.5E2+#3", {163, 173, 183}, ""},
      {"2D2*#3", {2600, 4600, 6600}, ""},
      {"1E-3", {-2, -2, -2}, ""},
      {"#2-#3*(#4-#5)/#6",
       {12 - 13.0 * (14 - 15) / 16, 0 - 23.0 * (24 - 25) / 26, 32 - 33.0 * (34 - 35) / 36},
       ""},
      {"#8/#4/#2", {18.0 / 14 / 12, n, 38.0 / 34 / 32}, ""},
      {"A+#1", {11, 21, n}, ""},
      {"#3;", {13, 23, 33}, ""},
      {";", {0, 0, 0}, ""},
      {"#1+;", {11, 21, n}, ""},
      {"1;2", {}, "Error in Expression"},
      {"#A", {}, "No # 0"},
      {"#11", {}, "No # 11"},
      {"#1E10", {}, "No # 1E+10"},
      {"#1#99", {}, "No # 99"},
      {"#99-", {}, "No # 99"},
      {"-#1+#99", {}, "Invalid Expression"},
  };
  Worksheet sheet = Sheet();
  ASSERT_TRUE(InsertColumn(sheet, 10, {0, 1000, 2000, 3000}));
  ExpectComputations(sheet, cases);
}

// A result that is not finite is not available, whatever leads to it, and a zero result has no
// sign: every screen and file then shows the cell as it shows any other.
TEST(ColumnExpression, OverflowIsNotAvailableAndZeroHasNoSign) {
  const double n = NA;
  const struct {
    const char* expression;
    std::vector<double> values;
  } cases[] = {
      {"#1*1E308*10", {n, n, n}},
      {"#2*1E308*10", {n, 0, n}},
      {"#1*1E308-#1*1E308", {n, n, n}},  // what an overflow leads to
      {"#1*1E308*10*0", {n, n, n}},
      {"#3/.5*1E308", {n, n, n}},
  };
  const Worksheet sheet = Sheet();
  for (const auto& c : cases) {
    const Result<std::vector<double>> result = ComputeColumn(sheet, c.expression);
    ASSERT_TRUE(result.ok()) << c.expression;
    const std::vector<double>& values = result.value();
    EXPECT_EQ(std::vector<double>(values.begin() + 1, values.end()), c.values) << c.expression;
  }
  const Result<std::vector<double>> zero = ComputeColumn(sheet, "(1.5-16384)*0");
  ASSERT_TRUE(zero.ok());
  for (int r = 1; r <= 3; ++r) EXPECT_FALSE(std::signbit(zero.value()[r])) << "row " << r;
}

TEST(ColumnExpression, FrenchMessages) {
  const struct {
    const char* expression;
    const char* message;
  } cases[] = {
      {"#99", "Il n'y a pas de # 99"},
      {"((#1)", "Erreur de parenthèses"},
      {"-#1", "Expression incorrecte"},
      {"#1#2", "Erreur dans l'expression"},
      {"#1+(#2+(#3+(#4+(#5+(#6+(#7+(#8+#9)))))))", "Expression trop complexe"},
  };
  const Worksheet sheet = Sheet();
  for (const auto& c : cases) {
    const Result<std::vector<double>> result = ComputeColumn(sheet, c.expression);
    ASSERT_FALSE(result.ok()) << c.expression;
    EXPECT_EQ(result.error().french, Cp437(c.message)) << c.expression;
  }
}

TEST(ColumnInsertion, GoesAtTheItemAndWithdrawsTheUndo) {
  Worksheet sheet = Sheet();
  SheetCell(sheet, 0, 0) = -1;
  SheetCell(sheet, 0, 2) = 500;  // a divisor kept for column 2
  ASSERT_TRUE(InsertColumn(sheet, 2, {0, 7, 8, 9}));
  EXPECT_EQ(sheet.colCount, 10);
  EXPECT_EQ(Column(sheet, 1), Column(Sheet(), 1));
  EXPECT_EQ(Column(sheet, 2), (std::vector<double>{7, 8, 9}));
  EXPECT_EQ(Column(sheet, 3), Column(Sheet(), 2));
  EXPECT_EQ(Column(sheet, 10), Column(Sheet(), 9));
  EXPECT_EQ(ColLabels(sheet)[1], "");
  EXPECT_EQ(ColLabels(sheet)[2], "Item 2");
  EXPECT_EQ(ColCells(sheet),
            (std::vector<int32_t>{101, 0, 102, 103, 104, 105, 106, 107, 108, 109}))
      << "a computed column is no cell of the table";
  EXPECT_EQ(SheetCell(sheet, 0, 0), 0);
  EXPECT_EQ(SheetCell(sheet, 0, 2), 500);  // row 0 stays where it was
}

TEST(ColumnInsertion, AfterTheLastColumnAndRefusedWhenFull) {
  Worksheet sheet = Sheet();
  ASSERT_TRUE(InsertColumn(sheet, 10, {0, 1, 2, 3}));
  EXPECT_EQ(Column(sheet, 10), (std::vector<double>{1, 2, 3}));
  const Worksheet full = sheet;
  EXPECT_FALSE(InsertColumn(sheet, 1, {0, 4, 5, 6}));
  EXPECT_EQ(sheet.cells, full.cells);
  EXPECT_EQ(sheet.colCount, full.colCount);
}

TEST(ColumnDeletion, LaterColumnsMoveLeftAndTheUndoIsWithdrawn) {
  Worksheet sheet = Sheet();
  SheetCell(sheet, 0, 0) = -2;
  SheetCell(sheet, 0, 3) = 500;
  DeleteColumn(sheet, 2);
  EXPECT_EQ(sheet.colCount, 8);
  EXPECT_EQ(Column(sheet, 2), Column(Sheet(), 3));
  EXPECT_EQ(Column(sheet, 8), Column(Sheet(), 9));
  EXPECT_EQ(ColLabels(sheet), (std::vector<std::string>{"Item 1", "Item 3", "Item 4", "Item 5",
                                                        "Item 6", "Item 7", "Item 8", "Item 9"}));
  EXPECT_EQ(ColCells(sheet), (std::vector<int32_t>{101, 103, 104, 105, 106, 107, 108, 109}));
  EXPECT_EQ(SheetCell(sheet, 0, 0), 0);
  EXPECT_EQ(SheetCell(sheet, 0, 3), 500);
}

TEST(ColumnLabel, DefaultForNoAnswer) {
  ProgramState state;
  EXPECT_EQ(ComputedLabel(state, ""), "Computed item");
  EXPECT_EQ(ComputedLabel(state, "\x1B"), "Computed item");
  EXPECT_EQ(ComputedLabel(state, "Ratio"), "Ratio");
  state.uiEnglish = false;
  EXPECT_EQ(ComputedLabel(state, ""), Cp437("Item calculé"));
}

// One area per value given, in column 1; column 0 holds the row number it started on.
Worksheet RankingSheet(const std::vector<double>& values) {
  Worksheet sheet;
  const int rows = static_cast<int>(values.size());
  AllocateWorksheet(sheet, static_cast<int16_t>(rows), 1);
  sheet.rowCount = sheet.rowCapacity;
  sheet.colCount = 1;
  for (int r = 1; r <= rows; ++r) {
    sheet.rowLabels[r] = "Area " + std::to_string(r);
    SheetCell(sheet, r, 0) = r;
    SheetCell(sheet, r, 1) = values[r - 1];
  }
  return sheet;
}

TEST(ColumnRowSort, RankingPutsNegativesZerosNotAvailableThenPositives) {
  Worksheet sheet = RankingSheet({5, 0, NA, -3, 0, 7, -1});
  RankRows(sheet, 1);
  EXPECT_EQ(Column(sheet, 1), (std::vector<double>{-3, -1, 0, 0, NA, 5, 7}));
  for (int r = 1; r <= sheet.rowCount; ++r) {
    const int from = static_cast<int>(SheetCell(sheet, r, 0));
    EXPECT_EQ(sheet.rowLabels[r], "Area " + std::to_string(from));
    EXPECT_EQ(SheetCell(sheet, r, 1), SheetCell(RankingSheet({5, 0, NA, -3, 0, 7, -1}), from, 1));
  }
}

TEST(ColumnRowSort, RankingTwiceKeepsTheOrder) {
  Worksheet sheet = RankingSheet({2, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1});
  RankRows(sheet, 1);
  const std::vector<std::string> once = RowLabels(sheet);
  RankRows(sheet, 1);
  EXPECT_EQ(RowLabels(sheet), once);
}

// Rows of equal value come out in the order the gaps leave them, worked by hand: the gap of 2
// puts area 5 before area 4, and the steps back of one row after each exchange keep it there.
TEST(ColumnRowSort, EqualValuesKeepTheOrderOfTheGaps) {
  Worksheet sheet = RankingSheet({1, 0, 1, 0, 0});
  RankRows(sheet, 1);
  EXPECT_EQ(RowLabels(sheet),
            (std::vector<std::string>{"Area 2", "Area 5", "Area 4", "Area 1", "Area 3"}));
}

TEST(ColumnRowSort, ByNameAndByCode) {
  const struct {
    void (*sort)(Worksheet&, int);
    std::vector<std::string> order;
  } cases[] = {
      {SortRowsByName, {"10004- Alpha", "10003- Beta", "10001- Gamma", "10002- beta"}},
      {SortRowsByCode, {"10001- Gamma", "10002- beta", "10003- Beta", "10004- Alpha"}},
  };
  for (const auto& c : cases) {
    Worksheet sheet = RankingSheet({1, 2, 3, 4});
    sheet.rowLabels = {"", "10003- Beta", "10001- Gamma", "10004- Alpha", "10002- beta"};
    c.sort(sheet, 5);
    EXPECT_EQ(RowLabels(sheet), c.order);
  }
}

}  // namespace
}  // namespace tbx
