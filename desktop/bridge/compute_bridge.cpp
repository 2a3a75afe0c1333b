/*
 * Carries a filled form to the engine and brings the answer back as rows, a heading, assumptions
 * and an explanation. `compute_request` drives the path: `write_request` makes the JSON text, the
 * text is checked against the engine's size limit, the engine solves it, and `read_answer` reads
 * the reply. A request over the limit does not reach the engine; its refusal is written as an
 * answer of the same JSON shape, so `read_answer` handles both alike. The inputs travel twice, as
 * plain strings for the engine and as typed values with units for the explanation templates.
 */
#include "bridge/compute_bridge.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "base/decimal_number.h"
#include "core/explain_template.h"
#include "core/input_typing.h"
#include "core/request_guard.h"
#include "core/solve_json.h"
#include "json/reader.h"
#include "json/writer.h"
#include "text/ascii.h"
#include "text/unicode_text.h"

namespace ob::desktop {
namespace {

using text::equals_ignoring_ascii_case;
using text::is_ascii_digit;

// With no format given, `to_chars` writes the fewest digits that read back as the same double, so
// 2.50 gives "2.5". No double needs more than the 32 bytes here.
std::string shortest_text(double x) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, end);
}

// "-007" as "-7", "+0" as "0", "-0" as "-0": the digits without leading zeros, and the minus.
std::string integer_text(std::string_view value) {
  // Needs a non-empty text of at most one sign and then digits, which `typed_input_value` has
  // checked. For "-007" the sign is dropped, the first other digit is the 7, and the minus is put
  // back. A text of zeros only has no such digit and becomes a single "0".
  const bool negative = value[0] == '-';
  if (value[0] == '-' || value[0] == '+') value.remove_prefix(1);
  std::size_t first = value.find_first_not_of('0');
  std::string digits(first == std::string_view::npos ? std::string_view("0") : value.substr(first));
  return negative ? "-" + digits : digits;
}

// A value that is no object counts as having no members, so an answer that could not be parsed
// reads as one with every member absent.
const json::Value* member(const json::Value& object, std::string_view name) {
  return object.is_object() ? object.find(name) : nullptr;
}

std::string string_or_empty(const json::Value* value) {
  return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

// One output of the answer: symbol, value, unit.
struct AnswerTriple {
  std::string symbol;
  // Stays null when the answer's entry has no second item; `value_text` then shows "none".
  json::Value value;
  std::string unit;
};

// A non-empty "values" list takes precedence over the single "value". Each of its entries is read
// as [symbol, value, unit], and a part that is missing or of the wrong type keeps its default, so
// there are as many triples as entries. An empty list falls through to "value"; when that is
// absent or null too, there are no triples.
std::vector<AnswerTriple> answer_triples(const json::Value& answer, const CapabilityForm& form) {
  std::vector<AnswerTriple> triples;
  const json::Value* values = member(answer, "values");
  if (values != nullptr && values->is_array() && !values->items().empty()) {
    for (const json::Value& element : values->items()) {
      AnswerTriple triple;
      if (element.is_array()) {
        const json::Array& items = element.items();
        if (!items.empty() && items[0].is_string()) triple.symbol = items[0].as_string();
        if (items.size() > 1) triple.value = items[1];
        if (items.size() > 2 && items[2].is_string()) triple.unit = items[2].as_string();
      }
      triples.push_back(std::move(triple));
    }
    return triples;
  }
  const json::Value* value = member(answer, "value");
  if (value == nullptr || value->is_null()) return triples;
  const json::Value* target = member(answer, "target");
  // The answer's own target names the single value, then the form's target, then the word "value".
  std::string symbol = target != nullptr && target->is_string() ? target->as_string()
                                                                : form.target.value_or(std::string("value"));
  triples.push_back({std::move(symbol), *value, string_or_empty(member(answer, "unit"))});
  return triples;
}

// The form's fields come first, which covers a relation's target since it is one of the symbols;
// the document's outputs serve symbols the form does not have.
std::string meaning_of(const std::string& symbol, const CapabilityForm& form, const CapData* cap) {
  auto field = std::ranges::find(form.fields, symbol, &InputField::symbol);
  if (field != form.fields.end()) return field->meaning;
  if (cap == nullptr) return std::string();
  auto output = std::ranges::find(cap->outputs, symbol, &Output::symbol);
  return output != cap->outputs.end() ? output->meaning : std::string();
}

std::string value_text(const json::Value& value) {
  if (value.is_null()) return "none";
  if (value.is_bool()) return value.as_bool() ? "true" : "false";
  std::optional<std::string> text = core::explain_value_text(value);
  return text ? *text : json::write(value);
}

// Keeps a number's digits as the answer wrote them, where `value_text` may give a form meant for
// reading.
std::string exact_text(const json::Value& value) {
  if (value.is_number()) return value.number_text();
  if (value.is_string()) return value.as_string();
  return json::write(value);
}

ResultRow result_row(const AnswerTriple& triple, const CapabilityForm& form, const CapData* cap) {
  // A unit of "1" is shown as no unit.
  return ResultRow{triple.symbol, meaning_of(triple.symbol, form, cap), value_text(triple.value),
                   exact_text(triple.value), triple.unit == "1" ? std::string() : triple.unit};
}

std::optional<std::string> explanation(const Explain& templates, const std::vector<AnswerTriple>& triples,
                                       const json::Value& explanation_inputs) {
  // The templates see each output under its symbol as an object with "value" and "unit", the same
  // shape `write_request` gives the inputs. The unit "1" is kept here, unlike in the rows.
  json::Value outputs = json::Value::object();
  for (const AnswerTriple& triple : triples) {
    outputs.set(triple.symbol,
                json::Value::object({{"value", triple.value}, {"unit", json::Value::string(triple.unit)}}));
  }
  const json::Value context =
      json::Value::object({{"inputs", explanation_inputs}, {"outputs", std::move(outputs)}});
  // The short text is used only when the standard one is absent, empty or cannot be filled from
  // the context.
  for (const std::optional<std::string>& text : {templates.standard, templates.short_}) {
    if (!text || text->empty()) continue;
    if (std::optional<std::string> filled = core::explain_template(*text, context)) return filled;
  }
  return std::nullopt;
}

// A request past the engine's size refused as the engine refuses a list typed too long: by the
// first list input whose entries pass its limit ("coefficients: allows at most 12 entries, got
// 10000"), not by the size of the request. Nothing when no list is refused.
std::optional<std::string> list_past_its_limit(const core::Pack& model, const CapabilityForm& form) {
  // Only a procedure's inputs are examined; a relation's key leaves the refusal to
  // `longest_input_refused`.
  const core::ProcedureSpec* procedure = core::find_procedure(model.procedures, form.key);
  if (procedure == nullptr) return std::nullopt;
  for (const InputField& field : form.fields) {
    const auto input = std::ranges::find(procedure->inputs, field.symbol, &core::InputSpec::symbol);
    if (input == procedure->inputs.end() || !input->max_length) continue;
    // Runs the engine's own typing on the field's text, so the message is in the engine's words.
    auto typed = core::coerce_input(*input, core::InputValue::text(field.value));
    if (!typed.ok() && typed.error().message) return typed.error().message;
  }
  return std::nullopt;
}

// A request past the engine's size that no list's limit explains, refused by the input that made
// it so: the longest one sent, with its length and the size the inputs share.
std::string longest_input_refused(const CapabilityForm& form, std::size_t max_bytes) {
  const InputField* longest = nullptr;
  std::size_t length = 0;
  for (const InputField& field : form.fields) {
    // The target is not sent, so it cannot have made the request too long.
    if (form.target && field.symbol == *form.target) continue;
    const std::size_t typed = field.value.size() + field.unit.size();
    // The strict comparison keeps the first of equally long fields: with lengths 40, 90 and 90 the
    // second field is named.
    if (longest == nullptr || typed > length) {
      longest = &field;
      length = typed;
    }
  }
  const std::string name = longest != nullptr ? longest->symbol + ": " : std::string();
  return name + "too long to compute, " + std::to_string(length) +
         " characters; the inputs together may have at most " + std::to_string(max_bytes) + ".";
}

// Why a request past the engine's size is refused, in the words of the input that made it so.
std::string oversized_refusal(const core::Pack& model, const CapabilityForm& form, std::size_t max_bytes) {
  std::optional<std::string> list = list_past_its_limit(model, form);
  return list ? std::move(*list) : longest_input_refused(form, max_bytes);
}

}  // namespace

// Gives the text a JSON type by its spelling; `type` matters only for booleans. "TRUE" in a
// boolean input becomes true, "+5" becomes 5, ".50" becomes 0.5, and "1, 2" stays a string because
// of its comma and blank.
json::Value typed_input_value(std::string_view value, std::string_view type) {
  if (type == "boolean" &&
      (equals_ignoring_ascii_case(value, "true") || equals_ignoring_ascii_case(value, "false"))) {
    return json::Value::boolean(equals_ignoring_ascii_case(value, "true"));
  }
  std::string_view unsigned_part = value;
  if (!unsigned_part.empty() && (unsigned_part[0] == '+' || unsigned_part[0] == '-'))
    unsigned_part.remove_prefix(1);
  // Whole numbers skip the double, so an integer of twenty digits keeps them all instead of being
  // rounded.
  if (!unsigned_part.empty() && std::ranges::all_of(unsigned_part, is_ascii_digit)) {
    return json::Value::number(integer_text(value));
  }
  // Lets only decimal notation through to the number reader: words such as "inf" or "nan" and
  // hexadecimal like "0x10" contain other characters and stay strings.
  const bool number_characters = std::ranges::all_of(unsigned_part, [](char c) {
    return is_ascii_digit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
  });
  // After the optional sign a digit or a point must follow, so "e5" and "--3" stay strings.
  if (number_characters && !unsigned_part.empty() &&
      (unsigned_part[0] == '.' || is_ascii_digit(unsigned_part[0]))) {
    std::optional<double> number = base::read_decimal(value);
    // JSON has no way to write infinity, so a number that is not finite is kept as text.
    if (number && std::isfinite(*number)) return json::Value::number(shortest_text(*number));
  }
  return json::Value::string(std::string(value));
}

WrittenRequest write_request(const CapabilityForm& form) {
  json::Value inputs = json::Value::object();
  json::Value explanation_inputs = json::Value::object();
  for (const InputField& field : form.fields) {
    // The quantity to find is left out even when its field holds a value, such as the one from the
    // worked example.
    if (form.target && field.symbol == *form.target) continue;
    const std::string_view value = text::trim_white_space(field.value);
    // A field of blanks only is omitted rather than sent as an empty text.
    if (value.empty()) continue;
    std::string_view unit;
    // The unit field is ignored when the kind has no unit or the unit "1". Otherwise it follows
    // the value after one blank: " 5 " with "kW" is sent as "5 kW".
    if (!field.kind_unit.empty() && field.kind_unit != "1") unit = text::trim_white_space(field.unit);
    std::string request_text(value);
    if (!unit.empty()) request_text += " " + std::string(unit);
    inputs.set(field.symbol, json::Value::string(std::move(request_text)));
    explanation_inputs.set(field.symbol,
                           json::Value::object({{"value", typed_input_value(value, field.type)},
                                                {"unit", json::Value::string(std::string(unit))}}));
  }
  // A form without a target sends an explicit null.
  json::Value target = form.target ? json::Value::string(*form.target) : json::Value();
  json::Value request = json::Value::object(
      {{"key", json::Value::string(form.key)}, {"inputs", std::move(inputs)}, {"target", std::move(target)}});
  return {json::write(request), std::move(explanation_inputs)};
}

ComputeResult read_answer(std::string_view answer_text, const CapabilityForm& form,
                          const ModelDocument* document, const json::Value& explanation_inputs) {
  // An answer that is not valid JSON becomes null, which ends below as INTERNAL_ERROR with an
  // empty message.
  const json::Value answer = json::read(answer_text).value_or(json::Value());
  ComputeResult result;
  const json::Value* outcome = member(answer, "outcome");
  result.outcome = outcome != nullptr && outcome->is_string() ? outcome->as_string() : "INTERNAL_ERROR";
  result.solved = result.outcome == "SOLVED";
  result.message = string_or_empty(member(answer, "message"));
  // Any other outcome carries just its name and message; rows, heading and explanation stay empty.
  if (!result.solved) return result;

  // Without a document the rows still get the meanings of the form's fields, but there is no
  // explanation.
  const CapData* cap = document != nullptr ? document->find_cap(form.key) : nullptr;
  const std::vector<AnswerTriple> triples = answer_triples(answer, form);
  for (const AnswerTriple& triple : triples) result.rows.push_back(result_row(triple, form, cap));

  const std::string name = string_or_empty(member(answer, "name"));
  const std::string equation = string_or_empty(member(answer, "equation"));
  // "Ohm's law" with "V = I*R" gives "Ohm's law: V = I*R"; an equation that merely repeats the
  // name is not shown twice.
  result.heading = equation.empty() || equation == name ? name : name + ": " + equation;

  if (const json::Value* assumptions = member(answer, "assumptions");
      assumptions && assumptions->is_array()) {
    for (const json::Value& item : assumptions->items()) {
      if (item.is_string()) result.assumptions.push_back(item.as_string());
    }
  }
  if (const Explain* templates = document != nullptr ? document->find_explain(form.key) : nullptr) {
    result.explanation = explanation(*templates, triples, explanation_inputs);
  }
  return result;
}

std::pair<ComputeResult, std::string> compute_request(const ModelEntry& entry, const CapabilityForm& form) {
  WrittenRequest request = write_request(form);
  const core::Pack& model = entry.model();
  // The clock starts once the request is written and the model is at hand, and stops before the
  // answer is read, so the time covers the size check and the solving or the refusal.
  const auto start = std::chrono::steady_clock::now();
  const std::size_t max_bytes = core::request_limits(model).max_bytes;
  // A request of exactly `max_bytes` still goes to the engine.
  const std::optional<std::string> refused = request.text.size() > max_bytes
                                                 ? std::optional(oversized_refusal(model, form, max_bytes))
                                                 : std::nullopt;
  const std::string answer =
      refused ? json::write(json::Value::object({{"outcome", json::Value::string("INVALID_INPUT")},
                                                 {"message", json::Value::string(*refused)}}))
              : core::engine_solve_json(model, request.text);
  const auto end = std::chrono::steady_clock::now();
  ComputeResult result = read_answer(answer, form, document_of(entry.id), request.explanation_inputs);
  result.elapsed_ms = std::max(0.0, std::chrono::duration<double, std::milli>(end - start).count());
  // The request text is returned for refused requests too. It can be moved out here because
  // `read_answer` needed only the explanation inputs.
  return {std::move(result), std::move(request.text)};
}

}  // namespace ob::desktop
