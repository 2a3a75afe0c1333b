/*
 * Turns an answer into a flat list of records that can be searched by symbol. A procedure's answer
 * gives one record per output, with meaning and kind looked up in the pack; any other answer gives
 * at most one record, built from its single value and target symbol.
 */
#include "figures/reading/answer_values.h"

#include <cmath>

#include "runtime/text_forms.h"

namespace ob::figures {
namespace {

const core::ProcedureSpec* find_procedure(const core::Pack& pack, std::string_view key) {
  for (const core::ProcedureSpec& procedure : pack.procedures) {
    if (procedure.key == key) return &procedure;
  }
  return nullptr;
}

const core::OutputSpec* output_spec(const core::ProcedureSpec& procedure, std::string_view symbol) {
  for (const core::OutputSpec& output : procedure.outputs) {
    if (output.symbol == symbol) return &output;
  }
  return nullptr;
}

// The first relation with the key decides: a symbol it lacks gives an empty meaning, and later
// relations are not tried.
std::string relation_meaning(const core::Pack& pack, std::string_view key, std::string_view symbol) {
  for (const core::RelationSpec& relation : pack.relations) {
    if (relation.key != key) continue;
    for (const core::SymbolSpec& spec : relation.symbols) {
      if (spec.name == symbol) return spec.desc;
    }
    return {};
  }
  return {};
}

// The primary value of a formula answer; a number written with its shortest round-trip text.
json::Value primary_json(double x) {
  // JSON has no number for infinity or NaN, so these become a default json::Value.
  if (!std::isfinite(x)) return json::Value();
  std::string text = rt::float_repr(x);
  // "3.0" is written as "3"; other decimals keep their text.
  if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
  return json::Value::number(std::move(text));
}

}  // namespace

AnswerValues fig_answer_values(const core::Pack& pack, std::string_view key, const core::Answer& answer) {
  AnswerValues values;
  if (const core::ProcedureSpec* procedure = find_procedure(pack, key)) {
    values.reserve(answer.values.size());
    for (const core::OutputValue& output : answer.values) {
      const core::OutputSpec* spec = output_spec(*procedure, output.name);
      // An output the pack does not describe is still listed, with meaning and kind empty.
      values.push_back({output.name, output.unit, spec != nullptr ? spec->meaning : std::string(),
                        output.value, spec != nullptr ? spec->kind : std::string()});
    }
    return values;
  }
  // A formula answer without a value gives an empty list, not a record with a blank.
  if (!answer.value) return values;
  const std::string symbol = answer.target.value_or(std::string());
  values.push_back({symbol, answer.unit.value_or(std::string()), relation_meaning(pack, key, symbol),
                    primary_json(*answer.value)});
  return values;
}

// The pointer leads into `values` and holds only while that list is unchanged.
const AnswerValue* fig_find_value(const AnswerValues& values, std::string_view symbol) {
  for (const AnswerValue& value : values) {
    if (value.symbol == symbol) return &value;
  }
  return nullptr;
}

std::string fig_unit_part(std::string_view unit) {
  if (unit.empty() || unit == "1") return {};
  return " (" + std::string(unit) + ")";
}

}  // namespace ob::figures
