/*
 * Turns the request text of a solved computation into the JSON text of its figures. Request
 * members are read leniently: one that is absent or of the wrong kind leaves its part empty, and
 * only a refusal by the guard ends the work early, with "[]". The parts, together with the cached
 * answer when its key text matches, go to fig_build_figures, whose list is then written out as an
 * array of objects.
 */
#include "figures/figure_entry.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <variant>

#include "base/float_literal.h"
#include "core/answer_cache.h"
#include "core/request_guard.h"
#include "figures/figure_builder.h"
#include "figures/reading/value_readers.h"
#include "json/writer.h"

namespace ob::figures {
namespace {

// Inputs past the 64th are dropped without an error, in the order the request lists them.
constexpr std::size_t kMostInputs = 64;

// Reads one [name, value] element. A malformed one still yields a pair and so keeps its position:
// ["a"] gives "a" with a default value, [3, 5] gives an empty name with the value 5.
std::pair<std::string, core::InputValue> input_pair(const json::Value& element) {
  if (!element.is_array()) return {std::string(), core::InputValue()};
  const json::Array& items = element.items();
  std::string name = !items.empty() && items[0].is_string() ? items[0].as_string() : std::string();
  return {std::move(name), items.size() >= 2 ? core::json_to_input_value(items[1]) : core::InputValue()};
}

// The object form {"a": 1} and the array form [["a", 1]] give the same pairs. Names are not
// compared, so a name repeated in the array form stays repeated.
core::RequestInputs request_inputs(const json::Value* inputs) {
  core::RequestInputs pairs;
  if (inputs == nullptr) return pairs;
  if (inputs->is_object()) {
    for (const auto& [name, value] : inputs->members()) {
      if (pairs.size() >= kMostInputs) break;
      pairs.emplace_back(name, core::json_to_input_value(value));
    }
  } else if (inputs->is_array()) {
    for (const json::Value& element : inputs->items()) {
      if (pairs.size() >= kMostInputs) break;
      pairs.push_back(input_pair(element));
    }
  }
  return pairs;
}

// A sample count written as unsigned decimal digits (an optional "+"), within 64 bits.
std::optional<std::uint64_t> budget_member(const json::Value& request) {
  const json::Value* found = request.find("budget");
  if (found == nullptr || !found->is_number()) return std::nullopt;
  // Works from the number's written text, since a double cannot hold every count above 2^53
  // exactly.
  return fig_unsigned_decimal(found->number_text());
}

// Milliseconds per solve: a positive finite number.
std::optional<double> ms_member(const json::Value& request) {
  const json::Value* found = request.find("ms");
  if (found == nullptr || !found->is_number()) return std::nullopt;
  const std::optional<double> ms = base::parse_float_literal(found->number_text());
  // The negated comparison also turns away a NaN; infinity passes it and needs the second test.
  if (!ms || !(*ms > 0) || !std::isfinite(*ms)) return std::nullopt;
  return ms;
}

// The whole key text must match, so an answer left by a different request counts as a miss. The
// answer is copied, and the slot keeps its own.
std::optional<CachedSolve> cached_solve(const std::string& key_text) {
  const std::optional<core::CachedAnswer>& slot = core::answer_cache();
  if (!slot || slot->key_text != key_text) return std::nullopt;
  return CachedSolve{slot->answer, slot->work};
}

std::string figures_json(const FigureList& figures) {
  json::Array records;
  for (const FigureRecord& figure : figures) {
    json::Object members;
    members.emplace_back("slug", json::Value::string(figure.slug));
    members.emplace_back("title", json::Value::string(figure.title));
    members.emplace_back("svg", json::Value::string(figure.svg));
    members.emplace_back("caption", json::Value::string(figure.caption));
    records.push_back(json::Value::object(std::move(members)));
  }
  return json::write(json::Value::array(std::move(records)));
}

}  // namespace

std::string figure_entry(ModelAccessor model, std::string_view request_text) {
  const std::variant<json::Value, core::RequestRefusal> guarded =
      core::guard_request(model(), request_text, core::RequestSyntax::Json);
  const json::Value* request = std::get_if<json::Value>(&guarded);
  if (request == nullptr) return "[]";
  FigureRequestParts parts;
  parts.inputs = request_inputs(request->find("inputs"));
  parts.budget = budget_member(*request);
  parts.ms = ms_member(*request);
  std::optional<CachedSolve> cached = cached_solve(core::figure_request_key(*request));
  parts.key = json::string_member(*request, "key").value_or(std::string());
  parts.target = json::string_member(*request, "target");
  return figures_json(fig_build_figures(model(), std::move(parts), std::move(cached)));
}

}  // namespace ob::figures
