/*
 * Turns a reading of a question into the JSON record that answers it. The record opens with fields
 * that hold for any outcome, then takes one of three exits: a refusal for a number out of range, a
 * list of what is still needed, or the result of solving. A complete reading passes the request
 * gate before it is solved, while an incomplete one has its written numbers checked here instead.
 * Alternatives are built separately and passed in, and a finished record can afterwards be turned
 * into an ambiguous one.
 */
#include "ask/ask_result.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "core/answer.h"
#include "core/answer_json.h"
#include "core/request_guard.h"
#include "core/request_inputs.h"
#include "core/solve.h"
#include "forms/input_json.h"
#include "json/writer.h"

namespace ob::ask {
std::string joined(std::span<const std::string> texts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += separator;
    out += texts[i];
  }
  return out;
}

namespace {

// The parts come out in a fixed order: needs, unplaced values, doubts. With needs "a" and "b" and
// one unread value the list is "it needs: a, b", then "1 stated value(s) could not be placed";
// answer_record puts "; " between them.
std::vector<std::string> reasons(const Reading& reading) {
  std::vector<std::string> out;
  if (!reading.needs.empty()) out.push_back("it needs: " + joined(reading.needs, ", "));
  if (reading.unread > 0)
    out.push_back(std::to_string(reading.unread) + " stated value(s) could not be placed");
  // Each doubt once, however many steps of the reading came upon it.
  for (const std::string& doubt : reading.doubts)
    if (std::find(out.begin(), out.end(), doubt) == out.end()) out.push_back(doubt);
  return out;
}

json::Value inputs_object(const Reading& reading) {
  json::Value inputs = json::Value::object();
  for (const auto& [symbol, value] : reading.inputs) inputs.set(symbol, forms::input_value_to_json(value));
  return inputs;
}

json::Value text_or_null(const std::optional<std::string>& text) {
  return text ? json::Value::string(*text) : json::Value();
}

// A reading is solved as a request sent to the solve entry would be: through the same gate, so a
// number beyond the double range is named as written, never carried on as a NaN.
core::Answer solved_at_gate(const core::Pack& pack, const Reading& reading, const json::Value& request,
                            const std::optional<std::string>& target) {
  // Only the gate's refusal is used; its accepted value is dropped and the solver gets
  // reading.inputs. The request must therefore be built from the same reading and target, or the
  // gate would check something other than what is solved.
  const std::variant<json::Value, core::RequestRefusal> guarded =
      core::guard_request(pack, json::write(request), core::RequestSyntax::Json);
  if (const core::RequestRefusal* refused = std::get_if<core::RequestRefusal>(&guarded))
    return core::answer_with_status(refused->outcome, refused->message);
  return core::solve(pack, reading.key, reading.inputs, target);
}

// The refusal of the first number in the value written beyond or below the double range.
std::optional<std::string> range_refusal_in(const std::string& symbol, const json::Value& value) {
  // Arrays are searched depth first, so the earliest offending item decides, and it is reported
  // under the symbol of the whole input.
  if (value.is_array()) {
    for (const json::Value& item : value.items())
      if (std::optional<std::string> refusal = range_refusal_in(symbol, item)) return refusal;
    return std::nullopt;
  }
  if (!value.is_number() && !value.is_string()) return std::nullopt;
  // The number travels as its text because 1e400, for example, has no finite double, and
  // converting it first would lose what was written.
  const core::InputValue written =
      core::InputValue::text(value.is_number() ? value.number_text() : value.as_string());
  const std::optional<double> read = core::read_plain_number(written);
  // Text that does not read as a plain number gives no refusal here; it is left to the other
  // checks.
  return read ? core::range_refusal(symbol, written, *read) : std::nullopt;
}

// A value written beyond or below the double range is refused by name, as the solve entry refuses
// it, whatever else the question leaves open: that refusal is what the user has to fix first.
std::optional<std::string> written_range_refusal(const Reading& reading) {
  for (const auto& [symbol, value] : reading.inputs)
    if (std::optional<std::string> refusal = range_refusal_in(symbol, forms::input_value_to_json(value)))
      return refusal;
  return std::nullopt;
}

}  // namespace

// Has the same outcome, capability, inputs, target and message keys as an answered record, with
// null or an empty object where there is no reading to report.
json::Value ask_failure(std::string_view outcome, std::string message) {
  return json::Value::object({{"outcome", json::Value::string(std::string(outcome))},
                              {"capability", json::Value()},
                              {"inputs", json::Value::object()},
                              {"target", json::Value()},
                              {"message", json::Value::string(std::move(message))}});
}

// Entries follow the order of the keys, and a key without a reading still gets its capability and
// name.
json::Array alternative_entries(const core::Pack& pack, std::span<const std::string> keys,
                                std::span<const Reading> readings) {
  json::Array entries;
  for (const std::string& key : keys) {
    json::Value entry =
        json::Value::object({{"capability", json::Value::string(key)},
                             {"name", json::Value::string(capability_name_kind(pack, key).name)}});
    const auto read =
        std::find_if(readings.begin(), readings.end(), [&](const Reading& r) { return r.key == key; });
    // Inputs are offered only when no stated value was left over, since a partial set would
    // silently drop something the user wrote. They may still fall short of what the capability
    // needs.
    if (read != readings.end() && read->unread == 0 && !read->inputs.empty())
      entry.set("inputs", inputs_object(*read));
    entries.push_back(std::move(entry));
  }
  return entries;
}

json::Value answer_record(const core::Pack& pack, const Reading& reading, std::string_view reading_kind,
                          json::Array alternatives) {
  const NameKind capability = capability_name_kind(pack, reading.key);
  const bool formula = capability.kind == "formula";
  const json::Value inputs = inputs_object(reading);
  // Only a formula's request carries a target. For other kinds the request and the solver get
  // none, though the record's own "target" still shows what was read.
  const std::optional<std::string> request_target = formula ? reading.target : std::nullopt;
  const json::Value request = json::Value::object({{"key", json::Value::string(reading.key)},
                                                   {"inputs", inputs},
                                                   {"target", text_or_null(request_target)}});
  json::Value record = json::Value::object({{"capability", json::Value::string(reading.key)},
                                            {"name", json::Value::string(capability.name)},
                                            {"kind", json::Value::string(capability.kind)},
                                            {"inputs", inputs},
                                            {"target", text_or_null(reading.target)},
                                            {"request", request},
                                            {"reading", json::Value::string(std::string(reading_kind))}});
  if (!alternatives.empty()) record.set("alternatives", json::Value::array(std::move(alternatives)));
  // A complete reading skips this check because solved_at_gate makes its own. For an incomplete
  // one it must come before the needs branch, which would otherwise return first and hide the
  // refusal.
  if (const std::optional<std::string> refusal =
          reading.complete() ? std::nullopt : written_range_refusal(reading)) {
    record.set("outcome", json::Value::string(std::string(core::kInvalidInput)));
    record.set("message", json::Value::string(*refusal));
    return record;
  }
  if (!reading.complete()) {
    record.set("outcome", json::Value::string(std::string(core::kNeedsInput)));
    json::Value needs = json::Value::array();
    for (const std::string& need : reading.needs) needs.push_back(json::Value::string(need));
    record.set("needs", std::move(needs));
    record.set("message", json::Value::string("This looks like " + capability.name +
                                              ", but the question could not be read completely (" +
                                              joined(reasons(reading), "; ") +
                                              "). Check the inputs and solve it from the form."));
    return record;
  }
  const core::Answer answer = solved_at_gate(pack, reading, request, request_target);
  record.set("outcome", json::Value::string(answer.outcome));
  record.set("message",
             json::Value::string(answer.outcome == core::kSolved ? capability.name + "." : answer.message));
  // The answer is attached even when solving failed, so its presence does not mean success;
  // "outcome" tells that.
  record.set("answer", core::answer_to_json(answer));
  return record;
}

// Changes a finished record in place. A solved result must not stand beside an ambiguous outcome,
// so "answer" is removed, while inputs, request, needs and alternatives stay as they were.
void make_ambiguous(json::Value& record, std::string message) {
  record.set("outcome", json::Value::string(std::string(kAmbiguous)));
  record.set("message", json::Value::string(std::move(message)));
  std::erase_if(record.members(), [](const json::Member& member) { return member.first == "answer"; });
}

}  // namespace ob::ask
