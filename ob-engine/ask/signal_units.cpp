#include "ask/signal_units.h"

#include <algorithm>
#include <string>

#include "ask/number_names.h"
#include "core/meaning_unit.h"
#include "core/unit_text.h"
#include "core/units.h"

namespace ob::ask {
namespace {

enum class Signal { None, Step, Reading };

// What a pure number of the page measures: a step's size ("step size", "input step size") or a
// reading of the output ("peak value of the response", "final (steady) value", "total output
// change").
Signal signal_of(const Binding& b, const core::InputSpec& input) {
  if (input.type != "number" || has_dimension(b.pack, input) || core::meaning_unit(input.meaning))
    return Signal::None;
  const std::string head = meaning_head_word(input.meaning);
  if (head == "size") return Signal::Step;
  if (head == "value" || head == "change") return Signal::Reading;
  return Signal::None;
}

// The page fits a model to a step test: it takes the step's size and readings of the output.
bool fits_a_step_test(const Binding& b) {
  const auto has = [&](Signal signal) {
    return std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                       [&](const core::InputSpec& input) { return signal_of(b, input) == signal; });
  };
  return has(Signal::Step) && has(Signal::Reading);
}

bool same_dims(const core::KindSpec* kind, const core::Dimension& dims) {
  return kind != nullptr && kind->dim == dims;
}

// A time or a rate is the test's own axis, and a quantity the page counts in a unit of its own is
// that quantity: neither is a signal's unit.
bool counts_another_quantity(const Binding& b, const core::Dimension& dims) {
  const core::Dimension time = core::resolve_unit_symbol("s")->dims;
  if (dims == time || dims == core::scale_dims(time, core::DimExponent{-1, 1})) return true;
  for (const core::InputSpec& input : b.procedure.inputs) {
    const std::optional<core::Unit> own = core::meaning_unit(input.meaning);
    if ((own && own->dims == dims) || same_dims(core::find_kind(b.pack, input.kind), dims)) return true;
  }
  return std::any_of(
      b.procedure.outputs.begin(), b.procedure.outputs.end(),
      [&](const core::OutputSpec& output) { return same_dims(core::find_kind(b.pack, output.kind), dims); });
}

// Every number the question writes in a unit of the quantity is written in that very unit.
bool written_in_one_unit(const Binding& b, const forms::UnitReading& unit) {
  for (std::size_t p = 0; p < b.tokens.size(); ++p)
    if (b.tokens[p].kind == words::TokenKind::Number)
      if (const std::optional<forms::UnitReading> other = unit_after(b, p);
          other && other->parsed.dims == unit.parsed.dims && other->unit != unit.unit)
        return false;
  return true;
}

// The question writes a gain per the unit ("in degrees per kW").
bool gain_written_per(const Binding& b, const forms::UnitReading& unit) {
  for (std::size_t p = 0; p + 1 < b.tokens.size(); ++p)
    if (b.tokens[p].lower == "per")
      if (const std::optional<core::Unit> per = core::parse_unit(b.tokens[p + 1].text);
          per && per->dims == unit.parsed.dims)
        return true;
  return false;
}

// The question writes a gain of one ("unit gain", "unity gain", "DC gain 1", "a gain of 1"): the
// output is counted in the unit of the step.
bool unit_gain_written(const Binding& b) {
  const std::span<const words::Token> t = b.tokens;
  for (std::size_t p = 0; p + 1 < t.size(); ++p) {
    if (t[p + 1].lower != "gain") continue;
    if (t[p].lower == "unit" || t[p].lower == "unity") return true;
    std::size_t v = p + 2;
    if (v < t.size() && is_one_of(t[v].lower, {"of", "=", "is"})) ++v;
    if (v < t.size() && t[v].kind == words::TokenKind::Number && t[v].value == 1.0 &&
        (v + 1 == t.size() || !is_one_of(t[v + 1].text, {".", "/", "*", "^"}) || t[v + 1].space_before))
      return true;
  }
  return false;
}

// The page gives the response to a step whose size it takes, and the question says what the system
// makes of the step's unit: a gain written per that unit, or a gain of one.
bool response_to_a_step_in(const Binding& b, const core::InputSpec& input, const forms::UnitReading& unit) {
  return signal_of(b, input) == Signal::Step && (gain_written_per(b, unit) || unit_gain_written(b));
}

}  // namespace

bool signal_in_own_unit(const Binding& b, const core::InputSpec& input, const forms::UnitReading& unit) {
  return signal_of(b, input) != Signal::None &&
         (fits_a_step_test(b) || response_to_a_step_in(b, input, unit)) &&
         unit.parsed.dims != core::Dimension{} && !counts_another_quantity(b, unit.parsed.dims) &&
         written_in_one_unit(b, unit);
}

}  // namespace ob::ask
