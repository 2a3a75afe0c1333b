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

// An element [name, value] of an inputs array. Anything else is named by what was written, so
// that the refusal echoes it ("'1' is not an input of ..."); a missing value is null.
std::pair<std::string, InputValue> input_pair(const json::Value& element) {
  if (!element.is_array() || element.items().empty() || !element.items()[0].is_string())
    return {json::write(element), InputValue()};
  const json::Array& items = element.items();
  return {items[0].as_string(), items.size() >= 2 ? json_to_input_value(items[1]) : InputValue()};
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
  } else if (!inputs->is_null()) {
    pairs.push_back(input_pair(*inputs));
  }
  return pairs;
}

// The capability key as written: a key that is not a text is echoed as its JSON.
std::string request_key(const json::Value& request) {
  const json::Value* key = request.find("key");
  if (key == nullptr) return std::string();
  return key->is_string() ? key->as_string() : json::write(*key);
}

}  // namespace

std::string engine_solve_json(const Pack& model, std::string_view request_text) {
  std::variant<json::Value, RequestRefusal> guarded = guard_request(model, request_text, RequestSyntax::Json);
  if (const RequestRefusal* refusal = std::get_if<RequestRefusal>(&guarded)) return refused_request(*refusal);
  const json::Value* request = &std::get<json::Value>(guarded);
  const RequestInputs inputs = request_inputs(request->find("inputs"));
  const std::uint64_t work_before = rt::work_meter().steps;
  const std::string key = request_key(*request);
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
