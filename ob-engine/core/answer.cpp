/*
 * Turns the result of a request, whether solved, refused or failed, into an Answer. The refusal
 * builders start from answer_with_status, which sets just the outcome and the message, and add
 * what is known at that point. finish_answer closes a completed run: it judges the residual,
 * decides from that whether the numbers are handed over, and fills in the descriptive fields from
 * the procedure record. Unit texts come from the pack through kind_unit_text, and nothing here
 * keeps state between calls.
 */
#include "core/answer.h"

#include <cmath>
#include <limits>

#include "core/value_texts.h"

namespace ob::core {
namespace {

// The primary output as a finite number, when its JSON value is one.
std::optional<double> primary_number(const std::vector<OutputValue>& values, std::string_view primary) {
  for (const OutputValue& output : values) {
    if (output.name != primary) continue;
    const std::optional<double> x = output.value.to_double();
    if (x && std::isfinite(*x)) return x;
    // The first output of that name decides: when it is no number or not finite, the result is
    // empty and a later output of the same name is not tried.
    return std::nullopt;
  }
  return std::nullopt;
}

std::vector<InputEcho> echo_inputs(const ProcedureSpec& procedure, std::span<const std::string> number_inputs,
                                   const SymbolValues& symbol_values, const TextInputs& text_inputs,
                                   const Pack& pack) {
  std::vector<InputEcho> echo;
  echo.reserve(number_inputs.size() + text_inputs.size());
  // Number inputs keep the order of the span. A name without a record gets an empty unit and a
  // name without a value gets NaN, so a gap does not end the echo.
  for (const std::string& name : number_inputs) {
    const InputSpec* input = find_input(procedure, name);
    const auto value = symbol_values.find(name);
    echo.push_back({name,
                    input != nullptr ? kind_unit_text(pack, input->kind) : std::string(),
                    value != symbol_values.end() ? value->second : std::numeric_limits<double>::quiet_NaN(),
                    {}});
  }
  // TextInputs is an unordered map, so the texts follow the numbers in no fixed order.
  for (const auto& [name, text] : text_inputs)
    echo.push_back({name, {}, std::numeric_limits<double>::quiet_NaN(), text});
  return echo;
}

}  // namespace

Answer answer_with_status(std::string_view outcome, std::string message) {
  Answer answer;
  answer.outcome = outcome;
  answer.message = std::move(message);
  return answer;
}

Answer unreadable_quantity_answer(const InputValue& value, std::string_view kind_name,
                                  std::string_view kind_unit, std::string_view input_name) {
  return answer_with_status(kInvalidInput, "cannot read " + std::string(input_name) + "=" +
                                               input_value_repr(value) + ": give a number and a unit of " +
                                               kind_words(kind_name) + " (e.g. '3 " + std::string(kind_unit) +
                                               "').");
}

// solved_for names the primary output although nothing was solved, and si carries the values that
// the inputs were read as.
Answer refusal_answer(const ProcedureSpec& procedure, const SiValues& si, std::string_view message) {
  Answer answer = answer_with_status(kInvalidInput, procedure.name + ": " + std::string(message) + ".");
  answer.si = si;
  answer.solved_for = procedure.primary;
  return answer;
}

Answer internal_error_answer() {
  return answer_with_status(
      kInternalError,
      "Internal error: this is a defect in the engine, not a property of your question. "
      "Please report it with the question.");
}

// A failed residual check withholds value and values but still fills unit, name, equation and the
// rest. The limit itself passes: with 1e-9, a residual of 5e-10 gives SOLVED and 2e-9 gives
// INTERNAL_ERROR.
Answer finish_answer(const ProcedureSpec& procedure, std::vector<OutputValue> values, const SiValues& si,
                     std::span<const std::string> number_inputs, const SymbolValues& symbol_values,
                     const TextInputs& text_inputs, const Pack& pack, double residual) {
  const bool solved = residual <= kResidualLimit;  // false for NaN
  Answer answer = solved
                      ? answer_with_status(kSolved, {})
                      : answer_with_status(kInternalError,
                                           "I computed a value but it did not pass the checks, so I am not "
                                           "showing it.");
  const OutputSpec* primary = find_output(procedure, procedure.primary);
  // This has to come before values is moved into the answer further down, since it searches that
  // same list.
  if (solved) answer.value = primary_number(values, procedure.primary);
  // A primary that is not among the declared outputs gives an empty unit text, not an absent one.
  answer.unit = kind_unit_text(pack, primary != nullptr ? primary->kind : std::string_view());
  answer.solved_for = procedure.primary;
  answer.target = procedure.primary;
  answer.si = si;
  if (solved) answer.values = std::move(values);
  // The phrase is taken from the first declared output, which need not be the primary one.
  answer.phrase = procedure.outputs.empty() ? std::string() : procedure.outputs.front().meaning;
  answer.name = procedure.name;
  answer.equation = procedure.method;
  answer.assumptions = procedure.assumptions;
  answer.input_echo = echo_inputs(procedure, number_inputs, symbol_values, text_inputs, pack);
  return answer;
}

std::vector<OutputValue> attach_output_units(const std::vector<std::pair<std::string, json::Value>>& items,
                                             const ProcedureSpec& procedure, const Pack& pack) {
  std::vector<OutputValue> values;
  values.reserve(items.size());
  for (const auto& [name, value] : items) {
    // An item whose name the record does not declare is kept, with an empty unit.
    const OutputSpec* output = find_output(procedure, name);
    values.push_back(
        {name, value, kind_unit_text(pack, output != nullptr ? output->kind : std::string_view())});
  }
  return values;
}

std::string kind_words(std::string_view kind_name) {
  std::string words(kind_name);
  for (char& c : words)
    if (c == '_') c = ' ';
  return words;
}

// The result is empty both for the pure kind "number" and for a kind that the pack does not hold,
// so the text alone does not tell the two apart.
std::string kind_unit_text(const Pack& pack, std::string_view kind) {
  if (kind == "number") return {};
  const KindSpec* spec = find_kind(pack, kind);
  return spec != nullptr ? spec->unit : std::string();
}

}  // namespace ob::core
