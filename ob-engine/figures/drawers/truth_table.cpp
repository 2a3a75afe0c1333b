/*
 * Tabulates one output over every 0/1 assignment of some variables by solving the problem again
 * for the rows, with solves taken from a shared budget. A text input that is an assignment list
 * comes first and is rewritten row by row; failing that, constants take the place of the variables
 * in boolean formulas. Rows are numbered with the first variable as the highest bit, and the row
 * texts, the ring and the caption all depend on that one numbering. A row whose solve gives no
 * usable value stays absent rather than 0, and without at least two values in some column nothing
 * is drawn.
 */
#include "figures/drawers/truth_table.h"

#include <algorithm>
#include <cmath>

#include "figures/document/number_forms.h"
#include "figures/reading/boolean_forms.h"
#include "figures/reading/value_readers.h"
#include "figures/reading/wording.h"
#include "figures/sampling/sweep_values.h"

namespace ob::figures {
namespace {

constexpr std::size_t kMostFormulaInputs = 3;
// Up to four variables (16 rows) are drawn as rows, five or more as a Karnaugh map. The captions
// test the same constant, so their wording follows the drawing.
constexpr std::size_t kMostTableVariables = 4;

using Values = std::vector<std::optional<double>>;

struct FormulaInput {
  std::string name;
  std::string text;
  FormulaReading reading;
};

// A bool as 1 or 0, a finite number as itself.
std::optional<double> truth_value(const json::Value& value) {
  if (value.is_bool()) return value.as_bool() ? 1.0 : 0.0;
  return fig_finite_number(value);
}

// Absent both when the answer lacks the symbol and when its value is neither a bool nor a finite
// number.
std::optional<double> output_value(const AnswerValues& values, std::string_view symbol) {
  const AnswerValue* value = fig_find_value(values, symbol);
  return value ? truth_value(value->value) : std::nullopt;
}

std::optional<double> solved_value(FigureBudget& budget, const core::RequestInputs& inputs,
                                   std::string_view symbol) {
  const std::optional<core::Answer> answer = fig_solve_sample(budget, inputs);
  if (!answer) return std::nullopt;
  return output_value(fig_answer_values(*budget.engine, budget.key, *answer), symbol);
}

// The primary output when it passes, else the first that does.
const AnswerValue* tabulated_output(const FigureContext& context, bool (*passes)(const json::Value&)) {
  const AnswerValue* primary = fig_find_value(context.values, context.primary);
  if (primary && passes(primary->value)) return primary;
  const auto found = std::find_if(context.values.begin(), context.values.end(),
                                  [&](const AnswerValue& v) { return passes(v.value); });
  return found == context.values.end() ? nullptr : &*found;
}

// Enough for an assignment list, whose output may be any finite number; formula tables ask for
// is_bool instead, because their cells are read as true or false.
bool reads_as_number(const json::Value& value) {
  return truth_value(value).has_value();
}
bool is_bool(const json::Value& value) {
  return value.is_bool();
}

std::size_t nonzero_count(const Values& values) {
  return static_cast<std::size_t>(
      std::count_if(values.begin(), values.end(), [](const auto& v) { return v && *v != 0; }));
}

std::size_t present_count(const Values& values) {
  return static_cast<std::size_t>(
      std::count_if(values.begin(), values.end(), [](const auto& v) { return v.has_value(); }));
}

// A map holds one value per cell, so just the last column is drawn there. Callers must pass at
// least one column and put the answer's last.
std::string body_of(const std::vector<std::string>& variables, const std::vector<TruthColumn>& columns,
                    std::optional<std::size_t> ringed, std::string_view summary) {
  if (variables.size() <= kMostTableVariables)
    return fig_draw_truth_rows(variables, columns, ringed, summary);
  return fig_draw_karnaugh_map(variables, columns.back().values, ringed, summary);
}

std::string label_of(const FigureContext& context, const AnswerValue& output) {
  return fig_output_display_name(context.values, output.symbol);
}

// ---- The assignment list: every other assignment written into the list, one solve each.

std::optional<FigureDraft> assignment_table(FigureBudget& budget, const FigureContext& context,
                                            const AnswerValue& output, const std::string& input_name,
                                            const std::string& list,
                                            const std::vector<AssignmentItem>& items) {
  const std::size_t n = items.size();
  const std::size_t rows = std::size_t{1} << n;
  // The user's own row is already solved, hence the + 1: four items make 16 rows and need 15 more
  // solves. Testing this before the loop keeps a table that cannot be completed from using up the
  // budget.
  if (fig_samples_left(budget) + 1 < rows) return std::nullopt;
  const std::size_t user_row = fig_assignment_index(list, items);
  const std::optional<double> user_value = truth_value(output.value);
  Values values(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    if (i == user_row) {
      values[i] = user_value;
      continue;
    }
    const std::string written = fig_rewrite_assignment_values(list, items, fig_assignment_bits(i, n));
    values[i] =
        solved_value(budget, fig_inputs_with_text(context.inputs, input_name, written), output.symbol);
  }
  if (present_count(values) < 2) return std::nullopt;
  std::vector<std::string> names;
  for (const AssignmentItem& item : items) names.push_back(item.name);
  const std::string joined = fig_joined(names, ", ");
  const std::string count = std::to_string(rows);
  FigureDraft draft;
  draft.title = "Truth table: " + output.symbol + " for every value of " + fig_truncate_text(joined, 40);
  draft.body = body_of(names, {TruthColumn{output.symbol, values}}, user_row, context.summary);
  draft.caption = fig_capitalize(fig_strip_parenthetical(label_of(context, output))) + " for each of the " +
                  count + " assignments of 0 and 1 to " + joined +
                  (n > kMostTableVariables ? " (cells ordered as a Karnaugh map)" : "") +
                  ", each computed with that assignment as " + input_name +
                  " and your other inputs as entered; " + std::to_string(nonzero_count(values)) + " of " +
                  count + " give a nonzero value. " +
                  (n > kMostTableVariables ? "Ringed cell" : "Ringed row") + ": your " + input_name + " (" +
                  fig_truncate_text(list, 40) + ") gives " + output.symbol + " = " +
                  (user_value ? fig_number(*user_value, 4) : "") + ".";
  return draft;
}

// ---- Boolean formulas: a column per formula that matters, then the answer column.

std::vector<FormulaInput> formula_inputs(const std::vector<std::pair<std::string, std::string>>& texts) {
  std::vector<FormulaInput> found;
  for (const auto& [name, text] : texts) {
    // Formulas are taken in input order up to the limit. Texts that do not read as formulas, and
    // formulas beyond the limit, are not returned, so later solves leave them as the user entered
    // them.
    if (found.size() == kMostFormulaInputs) break;
    if (std::optional<FormulaReading> reading = fig_formula_variables(text))
      found.push_back({name, text, *reading});
  }
  return found;
}

// texts[k] goes to formulas[k], so both lists must have the same length. The inputs are taken by
// value, and the caller's own stay unchanged.
core::RequestInputs with_texts(core::RequestInputs inputs, const std::vector<FormulaInput>& formulas,
                               const std::vector<std::string>& texts) {
  for (std::size_t k = 0; k < formulas.size(); ++k)
    inputs = fig_inputs_with_text(inputs, formulas[k].name, texts[k]);
  return inputs;
}

core::RequestInputs fig_replace_formula_inputs(const core::RequestInputs& inputs,
                                               const std::vector<FormulaInput>& formulas,
                                               std::string_view text) {
  return with_texts(inputs, formulas, std::vector<std::string>(formulas.size(), std::string(text)));
}

std::optional<double> fig_solve_with_formulas(FigureBudget& budget, const core::RequestInputs& inputs,
                                              const std::vector<FormulaInput>& formulas,
                                              std::string_view symbol, std::string_view text) {
  return solved_value(budget, fig_replace_formula_inputs(inputs, formulas, text), symbol);
}

// The first answer value that is an object of the variables' truth values: its name and index.
std::optional<std::pair<std::string, std::size_t>> ringed_assignment(
    const AnswerValues& values, const std::vector<std::string>& variables) {
  const std::size_t n = variables.size();
  for (const AnswerValue& value : values) {
    if (!value.value.is_object()) continue;
    const json::Object& members = value.value.members();
    // An object may name fewer variables than the table has, and those it leaves out count as 0.
    // An empty object, or one with more names than there are variables, is no assignment of them.
    if (members.empty() || members.size() > n) continue;
    std::size_t index = 0;
    bool fits = true;
    for (const auto& [name, member] : members) {
      const auto at = std::find(variables.begin(), variables.end(), name);
      const std::optional<double> truth = truth_value(member);
      if (at == variables.end() || !truth) {
        fits = false;
        break;
      }
      // With variables a, b and c, an object with a and c true sets 4 and 1, which gives row 5.
      // This shift must agree with fig_assignment_bits, or the ring would land on a row other than
      // the one the caption names.
      if (*truth != 0) index |= std::size_t{1} << (n - 1 - static_cast<std::size_t>(at - variables.begin()));
    }
    if (fits) return std::pair{value.symbol, index};
  }
  return std::nullopt;
}

// The order of calls matters: variables and rows must be set, then find_constants must succeed,
// and only then may columns run, since the methods it calls read true_text, false_text and
// all_true. The references mean that a table must not outlive its budget, context or output.
struct FormulaTable {
  FigureBudget& budget;
  const FigureContext& context;
  const AnswerValue& output;
  std::vector<FormulaInput> formulas;
  std::vector<std::string> variables;
  std::size_t rows = 0;
  std::string true_text;
  std::string false_text;
  double all_true = 0;

  std::string substituted(const FormulaInput& formula, const Bits& bits) const {
    return fig_substitute_variables(formula.text, formula.reading.occurrences, variables, bits, true_text,
                                    false_text);
  }

  // Tries each spelling of true as the whole text of every formula at once. The first that yields
  // a value is kept with its partner for false, and its answer becomes all_true, against which the
  // formula columns are read.
  bool find_constants() {
    for (const auto& [t, f] : {std::pair{"1", "0"}, std::pair{"true", "false"}}) {
      if (const std::optional<double> value =
              fig_solve_with_formulas(budget, context.inputs, formulas, output.symbol, t)) {
        true_text = t;
        false_text = f;
        all_true = *value;
        return true;
      }
    }
    return false;
  }

  // A formula matters when turning it alone to false, with the others held true, changes the
  // answer. If the answer stays the same or is absent, it cannot reveal the formula's value, and
  // the formula gets no column.
  bool relevant(const core::RequestInputs& base, const FormulaInput& formula, std::size_t relevant_so_far) {
    const std::uint64_t left = fig_samples_left(budget);
    // Zero is handled apart because left is unsigned, and 0 - 1 would wrap to a huge number. With
    // 8 rows the first formula needs 17 samples left: one for this test, 8 for its column and 8
    // for the answer column.
    if ((left == 0 ? 0 : left - 1) < (relevant_so_far + 2) * rows) return false;
    const std::optional<double> value =
        solved_value(budget, fig_inputs_with_text(base, formula.name, false_text), output.symbol);
    return value && *value != all_true;
  }

  TruthColumn formula_column(const core::RequestInputs& base, const FormulaInput& formula) {
    TruthColumn column{formula.name, Values(rows)};
    for (std::size_t i = 0; i < rows; ++i) {
      const std::string text = substituted(formula, fig_assignment_bits(i, variables.size()));
      const std::optional<double> value =
          solved_value(budget, fig_inputs_with_text(base, formula.name, text), output.symbol);
      // The other formulas are constant true, so an answer equal to all_true means that this one
      // is true in the row. Comparing with 1 would not do: an output telling whether a formula is
      // unsatisfiable is 0 for a true one, and that 0 must become a 1 here.
      if (value) column.values[i] = *value == all_true ? 1.0 : 0.0;
    }
    return column;
  }

  // All formulas take the row's values together here, whereas formula_column varies one and holds
  // the rest true.
  TruthColumn answer_column() {
    TruthColumn column{output.symbol, Values(rows)};
    for (std::size_t i = 0; i < rows; ++i) {
      const Bits bits = fig_assignment_bits(i, variables.size());
      std::vector<std::string> texts;
      for (const FormulaInput& formula : formulas) texts.push_back(substituted(formula, bits));
      column.values[i] = solved_value(budget, with_texts(context.inputs, formulas, texts), output.symbol);
    }
    return column;
  }

  std::vector<TruthColumn> columns() {
    const core::RequestInputs base = fig_replace_formula_inputs(context.inputs, formulas, true_text);
    std::vector<TruthColumn> columns;
    for (const FormulaInput& formula : formulas) {
      if (relevant(base, formula, columns.size())) columns.push_back(formula_column(base, formula));
    }
    // For a single formula that matters, the answer column would repeat the very same solves, so
    // the formula's column stands alone. In the other cases the answer goes last, which also keeps
    // the result from being empty: body_of and caption both read back().
    if (formulas.size() != 1 || columns.empty()) columns.push_back(answer_column());
    return columns;
  }

  std::string caption(const std::vector<TruthColumn>& columns,
                      const std::optional<std::pair<std::string, std::size_t>>& ring) const {
    const std::size_t n = variables.size();
    std::vector<std::string> formula_names;
    for (const FormulaInput& formula : formulas) formula_names.push_back(formula.name);
    const std::string count = std::to_string(rows);
    std::string caption = "Every assignment of true (1) and false (0) to " + fig_joined(variables, ", ") +
                          " (" + count +
                          (n <= kMostTableVariables ? " rows" : " cells, ordered as a Karnaugh map") +
                          "), each computed with the variables of " + fig_joined(formula_names, " and ") +
                          " replaced by those values. ";
    std::vector<std::string> column_names;
    for (const TruthColumn& column : columns) {
      if (column.name != output.symbol) column_names.push_back(column.name);
    }
    const std::string nonzero = std::to_string(nonzero_count(columns.back().values));
    // Holds when a lone formula stands without an answer column; the count is then of rows that
    // make the formula true.
    if (column_names.size() == 1 && columns.back().name != output.symbol) {
      caption += "Column " + column_names.front() + ": the formula's value in that row; " + nonzero + " of " +
                 count + " rows make it true.";
    } else {
      // A Karnaugh map shows no formula columns, so they are described only when rows are drawn.
      if (n <= kMostTableVariables && !column_names.empty()) {
        caption += "Columns " + fig_joined(column_names, ", ") + ": each formula's value in that row; ";
      }
      caption += "column " + output.symbol + " (" + fig_decapitalize(label_of(context, output)) +
                 "): the answer for that row's values alone; " + nonzero + " of " + count +
                 " rows give true.";
    }
    if (ring) {
      caption += " Ringed: " + ring->first + " (" +
                 fig_joined(fig_assignment_pairs(variables, fig_assignment_bits(ring->second, n)), ", ") +
                 ").";
    }
    return caption;
  }
};

std::optional<FigureDraft> formula_table(FigureBudget& budget, const FigureContext& context,
                                         const std::vector<std::pair<std::string, std::string>>& texts) {
  const AnswerValue* output = tabulated_output(context, is_bool);
  if (!output) return std::nullopt;
  FormulaTable table{budget, context, *output, formula_inputs(texts), {}, 0, "", "", 0};
  if (table.formulas.empty()) return std::nullopt;
  for (const FormulaInput& formula : table.formulas) {
    table.variables.insert(table.variables.end(), formula.reading.variables.begin(),
                           formula.reading.variables.end());
  }
  std::sort(table.variables.begin(), table.variables.end());
  // unique drops only equal neighbours, hence the sort before it, which also settles which
  // variable is the highest bit. Formulas over p, q and over q, r give p, q, r and 8 rows.
  table.variables.erase(std::unique(table.variables.begin(), table.variables.end()), table.variables.end());
  if (table.variables.size() > kMostBooleanVariables) return std::nullopt;
  table.rows = std::size_t{1} << table.variables.size();
  // Asks for one column's solves plus one for find_constants, 9 for three variables. The count is
  // tested first, so a table without room for that spends nothing.
  if (fig_samples_left(budget) < table.rows + 1 || !table.find_constants()) return std::nullopt;
  const std::vector<TruthColumn> columns = table.columns();
  const bool drawable = std::any_of(columns.begin(), columns.end(),
                                    [](const TruthColumn& c) { return present_count(c.values) >= 2; });
  if (!drawable) return std::nullopt;
  const auto ring = ringed_assignment(context.values, table.variables);
  std::vector<std::string> formula_names;
  for (const FormulaInput& formula : table.formulas) formula_names.push_back(formula.name);
  FigureDraft draft;
  draft.title = "Truth table of " + fig_truncate_text(fig_joined(formula_names, " and "), 30) + " over " +
                fig_truncate_text(fig_joined(table.variables, ", "), 30);
  draft.body =
      body_of(table.variables, columns, ring ? std::optional(ring->second) : std::nullopt, context.summary);
  draft.caption = table.caption(columns, ring);
  return draft;
}

}  // namespace

// Keeps the order of the inputs, which decides the assignment list that is tabulated and the
// formulas that are taken first. An input is skipped when it has no description, is of another
// type or has no scalar text.
std::vector<std::pair<std::string, std::string>> fig_text_inputs(
    const core::RequestInputs& inputs, const std::vector<InputDescription>& descriptions) {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const auto& [name, value] : inputs) {
    const InputDescription* description = fig_find_description(descriptions, name);
    if (!description || description->type != "text") continue;
    if (std::optional<std::string> text = fig_json_scalar_text(value))
      texts.emplace_back(name, std::move(*text));
  }
  return texts;
}

std::optional<FigureDraft> fig_draw_truth_table(FigureBudget& budget, const FigureContext& context) {
  if (context.values.empty()) return std::nullopt;
  // A bool passes this test too, so when nothing passes, formula_table could find no output
  // either.
  const AnswerValue* output = tabulated_output(context, reads_as_number);
  if (!output) return std::nullopt;
  const std::vector<std::pair<std::string, std::string>> texts =
      fig_text_inputs(context.inputs, context.descriptions);
  for (const auto& [name, text] : texts) {
    if (std::optional<std::vector<AssignmentItem>> items = fig_assignment_list(text)) {
      // The first text that reads as an assignment list settles the choice: when its table cannot
      // be drawn, the result is empty and the formulas are not tried.
      return assignment_table(budget, context, *output, name, text, *items);
    }
  }
  return formula_table(budget, context, texts);
}

}  // namespace ob::figures
