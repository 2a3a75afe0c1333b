/*
 * Maps an Answer to a JSON object and, for the text form, hands that object to the JSON writer.
 * The outcome, message, value and unit members are always present, with null for a missing value
 * or unit, while the later members appear when they hold something. Small helpers turn doubles,
 * optional texts and lists into JSON values, so the rule for non-finite numbers sits in one place.
 */
#include "core/answer_json.h"

#include <cmath>

#include "json/writer.h"
#include "runtime/text_forms.h"

namespace ob::core {
namespace {

// A double as its shortest round-trip text; null when it is not finite.
json::Value double_value(std::optional<double> x) {
  // JSON has no form for NaN or infinity, so both become null, just like an absent value.
  if (!x || !std::isfinite(*x)) return json::Value();
  return json::Value::number(rt::float_repr(*x));
}

json::Value text_or_null(const std::optional<std::string>& text) {
  return text ? json::Value::string(*text) : json::Value();
}

// An array of [name, number] pairs keeps the order of si, and a repeated name would stay as two
// entries.
json::Value si_array(const SiValues& si) {
  json::Array pairs;
  pairs.reserve(si.size());
  for (const auto& [name, x] : si)
    pairs.push_back(json::Value::array({json::Value::string(name), double_value(x)}));
  return json::Value::array(std::move(pairs));
}

json::Value values_array(const std::vector<OutputValue>& values) {
  json::Array triples;
  triples.reserve(values.size());
  // The output's value is JSON already and goes in as it is, so one that is not a number keeps its
  // form.
  for (const OutputValue& output : values)
    triples.push_back(json::Value::array(
        {json::Value::string(output.name), output.value, json::Value::string(output.unit)}));
  return json::Value::array(std::move(triples));
}

json::Value text_array(const std::vector<std::string>& texts) {
  json::Array items;
  items.reserve(texts.size());
  for (const std::string& text : texts) items.push_back(json::Value::string(text));
  return json::Value::array(std::move(items));
}

}  // namespace

json::Value answer_to_json(const Answer& answer) {
  json::Object members;
  members.emplace_back("outcome", json::Value::string(answer.outcome));
  members.emplace_back("message", json::Value::string(answer.message));
  members.emplace_back("value", double_value(answer.value));
  members.emplace_back("unit", text_or_null(answer.unit));
  // For solved_for and target presence is tested, not content: an empty text is still written,
  // while the lists and plain strings are left out when empty.
  if (answer.solved_for) members.emplace_back("solved_for", json::Value::string(*answer.solved_for));
  if (!answer.si.empty()) members.emplace_back("si", si_array(answer.si));
  if (!answer.values.empty()) members.emplace_back("values", values_array(answer.values));
  if (answer.target) members.emplace_back("target", json::Value::string(*answer.target));
  if (!answer.phrase.empty()) members.emplace_back("phrase", json::Value::string(answer.phrase));
  if (!answer.assumptions.empty()) members.emplace_back("assumptions", text_array(answer.assumptions));
  if (!answer.name.empty()) members.emplace_back("name", json::Value::string(answer.name));
  if (!answer.equation.empty()) members.emplace_back("equation", json::Value::string(answer.equation));
  return json::Value::object(std::move(members));
}

std::string answer_json_text(const Answer& answer) {
  return json::write(answer_to_json(answer));
}

}  // namespace ob::core
