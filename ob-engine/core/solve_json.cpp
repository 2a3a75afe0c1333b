#include "core/solve_json.h"

#include "core/answer_cache.h"
#include "core/answer_json.h"
#include "core/request_guard.h"
#include "core/solve.h"
#include "json/writer.h"
#include "runtime/work_meter.h"

namespace ob::core {
namespace {

// A refused request: an unreadable text has only its outcome and message; a passed limit is an
// answer like every other refusal.
std::string refused_request(const RequestRefusal& refusal) {
  if (refusal.outcome == kInvalidInput)
    return answer_json_text(answer_with_status(kInvalidInput, refusal.message));
  json::Object members;
  members.emplace_back("outcome", json::Value::string(std::string(refusal.outcome)));
  members.emplace_back("message", json::Value::string(refusal.message));
  return json::write(json::Value::object(std::move(members)));
}

// An element [name, value] of an inputs array; anything else gives an empty name or a null value.
std::pair<std::string, InputValue> input_pair(const json::Value& element) {
  if (!element.is_array()) return {std::string(), InputValue()};
  const json::Array& items = element.items();
  std::string name = !items.empty() && items[0].is_string() ? items[0].as_string() : std::string();
  return {std::move(name), items.size() >= 2 ? json_to_input_value(items[1]) : InputValue()};
}

RequestInputs request_inputs(const json::Value* inputs) {
  RequestInputs pairs;
  if (inputs == nullptr) return pairs;
  if (inputs->is_object()) {
    pairs.reserve(inputs->members().size());
    for (const auto& [name, value] : inputs->members()) pairs.emplace_back(name, json_to_input_value(value));
  } else if (inputs->is_array()) {
    pairs.reserve(inputs->items().size());
    for (const json::Value& element : inputs->items()) pairs.push_back(input_pair(element));
  }
  return pairs;
}

}  // namespace

std::string engine_solve_json(const Pack& model, std::string_view request_text) {
  std::variant<json::Value, RequestRefusal> guarded = guard_request(model, request_text, RequestSyntax::Json);
  if (const RequestRefusal* refusal = std::get_if<RequestRefusal>(&guarded)) return refused_request(*refusal);
  const json::Value* request = &std::get<json::Value>(guarded);
  const RequestInputs inputs = request_inputs(request->find("inputs"));
  const std::uint64_t work_before = rt::work_meter().steps;
  const std::string key = json::string_member(*request, "key").value_or(std::string());
  Answer answer = solve(model, key, inputs, json::string_member(*request, "target"));
  const std::uint64_t work = rt::work_meter().steps - work_before;
  std::string text = answer_json_text(answer);
  if (answer.outcome == kSolved) {
    answer_cache() = CachedAnswer{std::move(answer), figure_request_key(*request), work};
  } else {
    answer_cache().reset();
  }
  return text;
}

}  // namespace ob::core
