// The worksheet's column operations with no screen of their own: deleting a column, computing a
// column from an arithmetic expression over the others and inserting it, and the three orders
// the rows can be sorted in.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_state.h"
#include "core/result.h"
#include "core/worksheet.h"

namespace tbx {

// Operands an expression may have pending at once.
constexpr int kEvaluationSlots = 8;

// Removes column `column` (1..colCount): the later columns move one place left with their
// labels and values. Row 0 stays where it is, so the percentages' undo is withdrawn.
void DeleteColumn(Worksheet& sheet, int column);

// Makes room at `at` (1..colCount + 1) and puts values[1..rowCount] there with an empty label;
// the columns from `at` on move one place right. Withdraws the undo as DeleteColumn does.
// False, and nothing changes, when colCount has reached colCapacity.
bool InsertColumn(Worksheet& sheet, int at, const std::vector<double>& values);

// One token of an expression in postfix order. A column is kept by the number typed after its
// "#", rounded, and checked against the worksheet only when the expression is evaluated, so that
// the errors come in the order of the tokens and "No #" can name the number.
enum class TokenKind { Number, Column, Add, Subtract, Multiply, Divide };
struct ExpressionToken {
  TokenKind kind;
  double value = 0;  // the constant, or the column's number
};
using Postfix = std::vector<ExpressionToken>;

// The expression in postfix order ("#1+#2*3" gives #1, #2, 3, *, +): blanks are skipped, "#"
// starts a new operand and ";" ends one (an empty one reads as 0), operators of equal precedence
// apply left to right, and there is no unary minus. An operand's value is the number its text
// begins with (0 when none). Nothing when the parentheses do not balance.
std::optional<Postfix> ToPostfix(std::string_view infix);

// The column an upper-cased, trimmed expression computes, values[1..rowCount]: an N/A operand
// gives N/A, and so does a division by exactly 0. An expression that cannot be computed fails
// with kBadExpression, its message saying why.
Result<std::vector<double>> ComputeColumn(const Worksheet& sheet, std::string_view expression);

// The label of a computed column: the typed description, or the default one when the answer
// was empty or Esc.
std::string ComputedLabel(const ProgramState& state, const std::string& answer);

// The rows in ascending order of the values of a column, with N/A just after the zeros; of the
// names after the code (codeWidth characters); or of the codes. Every cell of a row from column
// 0 on travels with it, and its label.
void RankRows(Worksheet& sheet, int column);
void SortRowsByName(Worksheet& sheet, int codeWidth);
void SortRowsByCode(Worksheet& sheet, int codeWidth);

}  // namespace tbx
