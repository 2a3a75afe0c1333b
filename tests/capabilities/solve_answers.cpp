/*
 * Runs a capability case and reports through gtest where the result differs from what the case
 * expects. For the JSON route, solve builds the request and parses the reply; a solved answer then
 * has its rows reshaped by values_of and compared with the parsed expected text, while a refusal
 * is judged by its outcome and message. The direct route skips JSON and inspects the dispatcher's
 * outcome itself.
 */
#include "solve_answers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>
#include <vector>

#include "core/solve_json.h"
#include "framework/dispatcher.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"

namespace ob::capability_tests {
namespace {

using json::Value;

bool same_value(const Value& got, const Value& want) {
  if (want.is_number()) {
    if (!got.is_number()) return false;
    const double a = *got.to_double();
    const double b = *want.to_double();
    // Equality holds between 0.0 and -0.0, so the sign bits are compared as well.
    return a == b && std::signbit(a) == std::signbit(b);
  }
  if (want.is_array()) {
    if (!got.is_array() || got.items().size() != want.items().size()) return false;
    for (std::size_t i = 0; i < want.items().size(); ++i) {
      if (!same_value(got.items()[i], want.items()[i])) return false;
    }
    return true;
  }
  if (want.is_object()) {
    if (!got.is_object() || got.members().size() != want.members().size()) return false;
    // Looking members up by name ignores their order; expect_solved checks that separately through
    // names_of.
    for (const auto& [name, value] : want.members()) {
      const Value* member = got.find(name);
      if (member == nullptr || !same_value(*member, value)) return false;
    }
    return true;
  }
  return got == want;
}

void flatten(const Value& v, std::vector<double>& out) {
  if (v.is_array()) {
    for (const Value& item : v.items()) flatten(item, out);
  } else {
    out.push_back(v.to_double().value_or(NAN));
  }
}

std::vector<std::string> names_of(const Value& object) {
  std::vector<std::string> names;
  for (const auto& [name, value] : object.members()) names.push_back(name);
  return names;
}

std::string name_of(std::string_view key) {
  for (const auto& procedure : control::model().procedures) {
    if (procedure.key == key) return procedure.name;
  }
  return "";
}

}  // namespace

std::vector<double> numbers_of(const json::Value& v) {
  std::vector<double> out;
  flatten(v, out);
  return out;
}

Value parse(std::string_view text) {
  std::optional<Value> value = json::read(text);
  EXPECT_TRUE(value.has_value()) << text;
  // EXPECT_TRUE records a failure without leaving the function, so the caller goes on with a
  // default Value.
  return value.value_or(Value());
}

Value solve(std::string_view key, std::string_view inputs) {
  // Both texts are spliced in as they stand: inputs must already be a JSON object, and key must
  // need no escaping.
  const std::string request = R"({"key":")" + std::string(key) + R"(","inputs":)" + std::string(inputs) + "}";
  return parse(core::engine_solve_json(control::model(), request));
}

std::string text_of(const Value& object, std::string_view name) {
  const Value* member = object.find(name);
  return member != nullptr && member->is_string() ? member->as_string() : std::string();
}

Value values_of(const Value& answer) {
  Value values = Value::object();
  if (const Value* rows = answer.find("values")) {
    // Each row holds the output's name first and its value second.
    for (const Value& row : rows->items()) values.set(row.items()[0].as_string(), row.items()[1]);
  }
  return values;
}

void expect_solved(const Solved& c) {
  const Value answer = solve(c.key, c.inputs);
  // A missing outcome reads as an empty string and fails here too; the whole answer is printed
  // because there may be no values to compare.
  if (text_of(answer, "outcome") != "SOLVED") {
    ADD_FAILURE() << c.key << " " << c.inputs << ": " << json::write(answer);
    return;
  }
  const Value got = values_of(answer);
  const Value want = parse(c.outputs);
  EXPECT_EQ(names_of(got), names_of(want)) << c.key << " " << c.inputs;
  EXPECT_TRUE(same_value(got, want)) << c.key << " " << c.inputs << "\n  got  " << json::write(got)
                                     << "\n  want " << json::write(want);
}

void expect_refused(const Refused& c) {
  const Value answer = solve(c.key, c.inputs);
  EXPECT_EQ(text_of(answer, "outcome"), "INVALID_INPUT") << c.key << " " << c.inputs;
  // The case text "wn must be positive" is expected as the procedure's name, a colon and a space,
  // that text, and a full stop.
  EXPECT_EQ(text_of(answer, "message"), name_of(c.key) + ": " + c.message + ".") << c.key << " " << c.inputs;
}

void expect_refused_directly(const RefusedDirectly& c) {
  const core::ProcedureOutcome outcome = control::dispatch_procedure(c.key, c.args);
  // ASSERT_TRUE returns from this function on failure, so std::get below is reached only when the
  // outcome holds a refusal.
  ASSERT_TRUE(std::holds_alternative<core::ProcedureRefused>(outcome)) << c.key << " " << c.message;
  EXPECT_EQ(std::get<core::ProcedureRefused>(outcome).message, c.message);
}

}  // namespace ob::capability_tests
