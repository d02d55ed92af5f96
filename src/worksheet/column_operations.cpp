#include "worksheet/column_operations.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/not_available.h"
#include "database/definition.h"
#include "platform/keys.h"
#include "retrieval/number_text.h"
#include "worksheet/global_operations.h"

namespace tbx {
namespace {

// An operator's precedence is its place in this table (from 1) halved and doubled.
constexpr std::string_view kOperators = ")( +-*/";
constexpr std::string_view kArithmetic = "+-*/";

int Precedence(char op) {
  return static_cast<int>(kOperators.find(op) + 1) / 2 * 2;
}

void CopyColumn(Worksheet& sheet, int from, int to) {
  for (int r = 1; r <= sheet.rowCount; ++r) SheetCell(sheet, r, to) = SheetCell(sheet, r, from);
  sheet.colLabels[to] = sheet.colLabels[from];
}

bool Balanced(std::string_view text) {
  int depth = 0;
  for (char ch : text) {
    depth += ch == '(' ? 1 : ch == ')' ? -1 : 0;
    if (depth < 0) return false;
  }
  return depth == 0;
}

void EndOperand(std::string& out) {
  if (!out.empty() && out.back() != ';') out += ';';
}

void AppendOperator(std::string& out, char op) {
  out += op;
  out += ';';
}

// One operator character against the stack, whose first character is its top.
void PlaceOperator(char ch, std::string& out, std::string& stack) {
  while (true) {
    const int top = stack.empty() ? 0 : Precedence(stack[0]);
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
      AppendOperator(out, popped);
    }
  }
}

using Column = std::vector<double>;

struct Evaluation {
  ProgramState& state;
  const Worksheet& sheet;
  std::vector<Column> slots;  // slot 0 unused
  int sp = 1;                 // the next free slot
  bool failed = false;
};

void Fail(Evaluation& e, const char* english, const char* french, const std::string& detail = "") {
  e.state.messageLine = Tr(e.state, english, french) + detail;
  e.failed = true;
}

void Push(Evaluation& e, const Column& values) {
  if (e.sp > kEvaluationSlots) return Fail(e, "Expression too complex", "Expression trop complexe");
  e.slots[e.sp++] = values;
}

void PushOperand(Evaluation& e, std::string_view token) {
  const int rows = e.sheet.rowCount;
  if (token[0] != '#') return Push(e, Column(rows + 1, LeadingNumber(token)));
  const double n = std::round(LeadingNumber(token.substr(1)));
  if (n < 1 || n > e.sheet.colCount)
    return Fail(e, "No #", "Il n'y a pas de #", NumberText(n, NumberPrecision::Single));
  Column values(rows + 1, 0.0);
  for (int r = 1; r <= rows; ++r) values[r] = SheetCell(e.sheet, r, static_cast<int>(n));
  Push(e, values);
}

double Apply(char op, double left, double right) {
  if (right == NA || left == NA) return NA;
  switch (op) {
    case '+':
      return CellValue(left + right);
    case '-':
      return CellValue(left - right);
    case '*':
      return CellValue(left * right);
    default:
      return right == 0 ? NA : CellValue(left / right);
  }
}

void ApplyOperator(Evaluation& e, char op) {
  if (--e.sp < 2) return Fail(e, "Invalid Expression", "Expression incorrecte");
  Column& left = e.slots[e.sp - 1];
  const Column& right = e.slots[e.sp];
  for (int r = 1; r <= e.sheet.rowCount; ++r) left[r] = Apply(op, left[r], right[r]);
}

void Evaluate(Evaluation& e, std::string_view postfix) {
  for (size_t end; !e.failed && (end = postfix.find(';')) != std::string_view::npos;) {
    const std::string_view token = postfix.substr(0, end);
    postfix.remove_prefix(end + 1);
    if (token.size() == 1 && kArithmetic.find(token[0]) != std::string_view::npos)
      ApplyOperator(e, token[0]);
    else
      PushOperand(e, token);
  }
  if (!e.failed && e.sp != 2) Fail(e, "Error in Expression", "Erreur dans l'expression");
}

// Sorts rows 1..rowCount by a key order, exchanging whole rows; after an exchange the walk steps
// back one row, not one gap. Rows of equal keys end in the order this walk leaves them, not
// always their first one: the order of ties the program has always given, which a stable sort
// would change.
template <typename Greater>
void ShellSortRows(Worksheet& sheet, Greater greater) {
  const int n = sheet.rowCount;
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int v = gap; v <= n - 1; ++v) {
      for (int w = v - gap + 1; w >= 1 && greater(w, w + gap); --w) {
        for (int c = 0; c <= sheet.colCount; ++c)
          std::swap(SheetCell(sheet, w, c), SheetCell(sheet, w + gap, c));
        std::swap(sheet.rowLabels[w], sheet.rowLabels[w + gap]);
      }
    }
  }
}

std::string_view LabelPart(const Worksheet& sheet, int r, size_t from, size_t length) {
  const std::string& label = sheet.rowLabels[r];
  return std::string_view(label).substr(std::min(from, label.size()), length);
}

}  // namespace

void DeleteColumn(Worksheet& sheet, int column) {
  for (int c = column; c < sheet.colCount; ++c) CopyColumn(sheet, c + 1, c);
  --sheet.colCount;
  WithdrawUndo(sheet);
}

bool InsertColumn(Worksheet& sheet, int at, const std::vector<double>& values) {
  if (sheet.colCount >= sheet.colCapacity) return false;
  ++sheet.colCount;
  for (int c = sheet.colCount; c > at; --c) CopyColumn(sheet, c - 1, c);
  for (int r = 1; r <= sheet.rowCount; ++r) SheetCell(sheet, r, at) = values[r];
  sheet.colLabels[at].clear();
  WithdrawUndo(sheet);
  return true;
}

std::optional<std::string> ToPostfix(std::string_view infix) {
  if (!Balanced(infix)) return std::nullopt;
  std::string out;
  std::string stack;
  for (char ch : infix) {
    if (ch == ' ') continue;
    if (kOperators.find(ch) == std::string_view::npos) {
      if (ch == '#') EndOperand(out);
      out += ch;
      continue;
    }
    if (ch != '(') EndOperand(out);
    PlaceOperator(ch, out, stack);
  }
  EndOperand(out);
  for (char op : stack)
    if (op != '(') AppendOperator(out, op);
  return out;
}

std::optional<std::vector<double>> ComputeColumn(ProgramState& state, const Worksheet& sheet,
                                                 std::string_view expression) {
  const std::optional<std::string> postfix = ToPostfix(expression);
  if (!postfix) {
    state.messageLine = Tr(state, "Error - parentheses", "Erreur de parenthèses");
    return std::nullopt;
  }
  Evaluation e{state, sheet, std::vector<Column>(kEvaluationSlots + 1)};
  Evaluate(e, *postfix);
  if (e.failed) return std::nullopt;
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

void SortRowsByCode(Worksheet& sheet, int codeWidth) {
  ShellSortRows(sheet, [&](int a, int b) {
    return LabelPart(sheet, a, 0, codeWidth) > LabelPart(sheet, b, 0, codeWidth);
  });
}

}  // namespace tbx
