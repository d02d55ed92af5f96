/*
 * Text passes through two stages here: ToPostfix turns an infix expression into tokens with the
 * help of an operator stack, and ComputeColumn runs those tokens over a small stack of whole
 * columns, so that one operator step covers every row. The first failure stops the run and becomes
 * the result; the worksheet is only read meanwhile. InsertColumn and DeleteColumn shift the
 * neighbouring columns through CopyColumn and then withdraw the percentage undo. The three row
 * sorts share ShellSortRows and differ only in the comparison they hand it.
 */
#include "worksheet/column_operations.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/not_available.h"
#include "database/definition.h"
#include "machine/keys.h"
#include "retrieval/number_text.h"
#include "worksheet/global_operations.h"

namespace tbx {
namespace {

// An operator's precedence is its place in this table (from 1) halved and doubled.
constexpr std::string_view kOperators = ")( +-*/";
constexpr std::string_view kArithmetic = "+-*/";
constexpr TokenKind kArithmeticKinds[] = {TokenKind::Add, TokenKind::Subtract,
                                          TokenKind::Multiply, TokenKind::Divide};

// Gives 0 for ")", 2 for "(", 4 for "+" and "-", 6 for "*" and "/": "*" is found at 5, and (5 + 1)
// / 2 * 2 = 6.
int Precedence(char op) {
  return static_cast<int>(kOperators.find(op) + 1) / 2 * 2;
}

// Rows start at 1, so a divisor kept in row 0 does not travel with its column; the callers
// withdraw the undo for that reason.
void CopyColumn(Worksheet& sheet, int from, int to) {
  for (int r = 1; r <= sheet.rowCount; ++r) SheetCell(sheet, r, to) = SheetCell(sheet, r, from);
  sheet.colLabels[to] = sheet.colLabels[from];
  sheet.colCells[to] = sheet.colCells[from];
}

// The depth is tested after each character, so ")(" fails although its counts match.
bool Balanced(std::string_view text) {
  int depth = 0;
  for (char ch : text) {
    depth += ch == '(' ? 1 : ch == ')' ? -1 : 0;
    if (depth < 0) return false;
  }
  return depth == 0;
}

// The tokens so far, the text of the operand being read and the pending operators, the first
// character of `stack` being its top.
struct Conversion {
  Postfix out;
  std::string operand;
  std::string stack;
};

// "#2.6" names column 3; a bare "#" names column 0, which PushColumn refuses.
ExpressionToken OperandToken(std::string_view text) {
  if (!text.empty() && text[0] == '#')
    return {TokenKind::Column, std::round(LeadingNumber(text.substr(1)))};
  return {TokenKind::Number, LeadingNumber(text)};
}

// Adds a token even for empty text, which is how a ";" with nothing before it yields 0; EndOperand
// is the form that skips empty text.
void CloseOperand(Conversion& c) {
  c.out.push_back(OperandToken(c.operand));
  c.operand.clear();
}

void EndOperand(Conversion& c) {
  if (!c.operand.empty()) CloseOperand(c);
}

// `op` must be in kArithmetic: its position there picks the kind from the parallel table.
void AppendOperator(Conversion& c, char op) {
  c.out.push_back({kArithmeticKinds[kArithmetic.find(op)]});
}

// One operator character against the stack.
void PlaceOperator(Conversion& c, char ch) {
  std::string& stack = c.stack;
  while (true) {
    // Operators of higher or equal precedence leave the stack before `ch` goes on. In "#1-#2+#3"
    // the "+" meets "-" at 4 against 4, so "-" is written first: #1, #2, -, #3, +.
    const int top = stack.empty() ? 0 : Precedence(stack[0]);
    // "(" goes on whatever the top is and then stays: its 2 is below the arithmetic operators, so
    // only ")" takes it off.
    if ((top < Precedence(ch) || ch == '(') && ch != ')') {
      stack.insert(stack.begin(), ch);
      return;
    }
    if (stack.empty()) return;
    const char popped = stack[0];
    stack.erase(0, 1);
    if (popped == '(') {
      if (ch == ')') return;
    } else {
      AppendOperator(c, popped);
    }
  }
}

// A "(" does not end the operand before it: 2(3) reads as 23.
void ReadCharacter(Conversion& c, char ch) {
  // Blanks do not separate operands: "1 2" reads as 12.
  if (ch == ' ') return;
  if (kOperators.find(ch) != std::string_view::npos) {
    if (ch != '(') EndOperand(c);
    PlaceOperator(c, ch);
  } else if (ch == ';') {
    CloseOperand(c);
  } else {
    if (ch == '#') EndOperand(c);
    c.operand += ch;
  }
}

using Column = std::vector<double>;

struct Evaluation {
  const Worksheet& sheet;
  std::vector<Column> slots;  // slot 0 unused
  int sp = 1;                 // the next free slot
  std::optional<Error> error{};
};

void Fail(Evaluation& e, const char* english, const char* french, const std::string& detail = "") {
  e.error = Failure(ErrorCode::kBadExpression, english, french, detail);
}

// Slot 8 may still be filled; a ninth pending operand fails.
void Push(Evaluation& e, const Column& values) {
  if (e.sp > kEvaluationSlots) return Fail(e, "Expression too complex", "Expression trop complexe");
  e.slots[e.sp++] = values;
}

void PushColumn(Evaluation& e, double number) {
  if (number < 1 || number > e.sheet.colCount)
    return Fail(e, "No #", "Il n'y a pas de #", NumberText(number, NumberPrecision::Single));
  Column values(e.sheet.rowCount + 1, 0.0);
  for (int r = 1; r <= e.sheet.rowCount; ++r)
    values[r] = SheetCell(e.sheet, r, static_cast<int>(number));
  Push(e, values);
}

double Apply(TokenKind op, double left, double right) {
  // N/A is held as an ordinary double, so it has to be caught before the arithmetic would use it
  // as a number.
  if (right == NA || left == NA) return NA;
  switch (op) {
    case TokenKind::Add:
      return CellValue(left + right);
    case TokenKind::Subtract:
      return CellValue(left - right);
    case TokenKind::Multiply:
      return CellValue(left * right);
    default:
      return right == 0 ? NA : CellValue(left / right);
  }
}

void ApplyOperator(Evaluation& e, TokenKind op) {
  // The result replaces the left operand, which needs two operands pending, sp at 3 or more. "-5"
  // brings only one: sp falls from 2 to 1 and the expression is refused.
  if (--e.sp < 2) return Fail(e, "Invalid Expression", "Expression incorrecte");
  Column& left = e.slots[e.sp - 1];
  const Column& right = e.slots[e.sp];
  for (int r = 1; r <= e.sheet.rowCount; ++r) left[r] = Apply(op, left[r], right[r]);
}

void Evaluate(Evaluation& e, const Postfix& postfix) {
  for (auto token = postfix.begin(); !e.error && token != postfix.end(); ++token) {
    if (token->kind == TokenKind::Number)
      Push(e, Column(e.sheet.rowCount + 1, token->value));
    else if (token->kind == TokenKind::Column)
      PushColumn(e, token->value);
    else
      ApplyOperator(e, token->kind);
  }
  // Exactly one operand must be left, in slot 1. An empty expression leaves sp at 1 and "2#1"
  // leaves it at 3; both fail here.
  if (!e.error && e.sp != 2) Fail(e, "Error in Expression", "Erreur dans l'expression");
}

// Sorts rows 1..rowCount by a key order, exchanging whole rows; after an exchange the walk steps
// back one row, not one gap. Rows of equal keys end in the order this walk leaves them, not
// always their first one: the order of ties the program has always given, which a stable sort
// would change.
template <typename Greater>
void ShellSortRows(Worksheet& sheet, Greater greater) {
  const int n = sheet.rowCount;
  // Five rows give gaps of 2 and 1. The last pass compares neighbours, and that one guarantees the
  // final order.
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int v = gap; v <= n - 1; ++v) {
      for (int w = v - gap + 1; w >= 1 && greater(w, w + gap); --w) {
        // Column 0 travels too, so the divisors of a percentage by rows stay with their rows; row
        // 0 is not touched. A percentage can therefore still be undone after a sort.
        for (int c = 0; c <= sheet.colCount; ++c)
          std::swap(SheetCell(sheet, w, c), SheetCell(sheet, w + gap, c));
        std::swap(sheet.rowLabels[w], sheet.rowLabels[w + gap]);
      }
    }
  }
}

// A label shorter than `from` gives an empty part, where substr alone would throw. The view points
// into the label, so it must be used before the rows are exchanged.
std::string_view LabelPart(const Worksheet& sheet, int r, size_t from, size_t length) {
  const std::string& label = sheet.rowLabels[r];
  return std::string_view(label).substr(std::min(from, label.size()), length);
}

}  // namespace

void DeleteColumn(Worksheet& sheet, int column) {
  // Goes left to right, so each column is read before it is overwritten.
  for (int c = column; c < sheet.colCount; ++c) CopyColumn(sheet, c + 1, c);
  --sheet.colCount;
  WithdrawUndo(sheet);
}

bool InsertColumn(Worksheet& sheet, int at, const std::vector<double>& values) {
  if (sheet.colCount >= sheet.colCapacity) return false;
  ++sheet.colCount;
  // Goes right to left for the same reason; with `at` one past the old last column nothing moves.
  for (int c = sheet.colCount; c > at; --c) CopyColumn(sheet, c - 1, c);
  for (int r = 1; r <= sheet.rowCount; ++r) SheetCell(sheet, r, at) = values[r];
  sheet.colLabels[at].clear();
  sheet.colCells[at] = 0;
  WithdrawUndo(sheet);
  return true;
}

std::optional<Postfix> ToPostfix(std::string_view infix) {
  if (!Balanced(infix)) return std::nullopt;
  Conversion c;
  for (char ch : infix) ReadCharacter(c, ch);
  EndOperand(c);
  for (char op : c.stack)
    if (op != '(') AppendOperator(c, op);
  return std::move(c.out);
}

Result<std::vector<double>> ComputeColumn(const Worksheet& sheet, std::string_view expression) {
  const std::optional<Postfix> postfix = ToPostfix(expression);
  if (!postfix)
    return Failure(ErrorCode::kBadExpression, "Error - parentheses", "Erreur de parenthèses");
  Evaluation e{sheet, std::vector<Column>(kEvaluationSlots + 1)};
  Evaluate(e, *postfix);
  if (e.error) return *e.error;
  return std::move(e.slots[1]);
}

std::string ComputedLabel(const ProgramState& state, const std::string& answer) {
  if (answer.empty() || answer == CharKey(kEsc)) return Tr(state, "Computed item", "Item calculé");
  return answer;
}

void RankRows(Worksheet& sheet, int column) {
  ShellSortRows(sheet, [&](int a, int b) {
    return SheetCell(sheet, a, column) > SheetCell(sheet, b, column);
  });
}

void SortRowsByName(Worksheet& sheet, int codeWidth) {
  ShellSortRows(sheet, [&](int a, int b) {
    return LabelPart(sheet, a, codeWidth, std::string_view::npos) >
           LabelPart(sheet, b, codeWidth, std::string_view::npos);
  });
}

// With a code width of 0 the keys are all empty, none is greater, and the rows keep their order.
void SortRowsByCode(Worksheet& sheet, int codeWidth) {
  ShellSortRows(sheet, [&](int a, int b) {
    return LabelPart(sheet, a, 0, codeWidth) > LabelPart(sheet, b, 0, codeWidth);
  });
}

}  // namespace tbx
