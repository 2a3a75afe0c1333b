#include "ask/inverse_twins.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace ob::ask {
namespace {

bool gives(const core::ProcedureSpec& procedure, const std::string& symbol) {
  return std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                     [&](const core::OutputSpec& output) { return output.symbol == symbol; });
}

bool takes(const core::ProcedureSpec& procedure, const std::string& symbol) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                     [&](const core::InputSpec& input) { return input.symbol == symbol; });
}

// `from` takes an input that `to` does not share, and every such input is a result of `to`.
bool computes_inputs_of(const core::ProcedureSpec& to, const core::ProcedureSpec& from) {
  const auto unshared = [&](const core::InputSpec& input) { return !takes(to, input.symbol); };
  return std::any_of(from.inputs.begin(), from.inputs.end(), unshared) &&
         std::all_of(from.inputs.begin(), from.inputs.end(), [&](const core::InputSpec& input) {
           return !unshared(input) || gives(to, input.symbol);
         });
}

bool inverse_twins(const core::ProcedureSpec& a, const core::ProcedureSpec& b) {
  return &a != &b && a.inputs.size() == b.inputs.size() && computes_inputs_of(a, b) &&
         computes_inputs_of(b, a);
}

std::optional<std::pair<double, std::string>> quantity(const core::InputValue& value) {
  return core::read_input_quantity(value, "");
}

// The two readings hold the same numbers in their inputs' declared order.
bool same_numbers(const Reading& a, const Reading& b) {
  if (a.inputs.size() != b.inputs.size()) return false;
  for (std::size_t i = 0; i < a.inputs.size(); ++i) {
    const auto x = quantity(a.inputs[i].second);
    if (!x || x != quantity(b.inputs[i].second)) return false;
  }
  return true;
}

// Every value the question gives is the reading's and it lacks none; a doubt on which
// capability is meant (a sibling's telling word) leaves its values fitting.
bool places_every_value(const Reading& reading) {
  return reading.needs.empty() && reading.unread == 0;
}

}  // namespace

void doubt_untold_inverse_twins(const core::Pack& pack, const std::vector<std::string>& named,
                                std::vector<Reading>& readings) {
  const auto is_named = [&](const std::string& key) {
    return std::find(named.begin(), named.end(), key) != named.end();
  };
  std::vector<std::pair<std::size_t, std::string>> untold;  // a reading and its twin's key
  for (std::size_t i = 0; i < readings.size(); ++i)
    for (std::size_t j = i + 1; j < readings.size(); ++j) {
      const core::ProcedureSpec* a = core::find_procedure(pack.procedures, readings[i].key);
      const core::ProcedureSpec* b = core::find_procedure(pack.procedures, readings[j].key);
      if (a == nullptr || b == nullptr || is_named(a->key) || is_named(b->key) || !inverse_twins(*a, *b) ||
          !places_every_value(readings[i]) || !places_every_value(readings[j]) ||
          !same_numbers(readings[i], readings[j]))
        continue;
      untold.emplace_back(i, b->key);
      untold.emplace_back(j, a->key);
    }
  for (const auto& [r, twin] : untold)
    readings[r].doubts.push_back(
        "the values fit " + twin +
        " as well, which computes the other way; the question does not say which way it asks");
}

}  // namespace ob::ask
