#pragma once
// Operations that the runtime asks of value kinds a higher layer defines (Expr and Poly).
// The defining layer installs its table when it makes its first value of the kind, so the
// runtime reaches those kinds without depending on the layer: no value of a kind can exist
// before its table does.

#include <optional>
#include <string>
#include <string_view>

#include "json/json_value.h"
#include "runtime/value.h"

namespace ob::rt {

struct ExtensionSlots {
  // float() of the value; null where the kind is not a number ("a number is required").
  Result<double> (*to_float)(const PyValue& value) = nullptr;
  // The exact rational the value stands for, if it is an exact number (int() reads it).
  std::optional<Rational> (*exact_number)(const PyValue& value) = nullptr;
  std::string (*repr)(const PyValue& value) = nullptr;
  // Equality of a value of this kind (on either side) with any value.
  bool (*equals)(const PyValue& a, const PyValue& b) = nullptr;
  // The operators' hand-over; nothing when the pair is not this kind's to answer.
  std::optional<PyResult> (*binary_op)(const PyValue& a, const PyValue& b, const char* op) = nullptr;
  std::optional<PyResult> (*negate)(const PyValue& value) = nullptr;
  PyResult (*call_method)(const PyValue& receiver, std::string_view name, const ValueList& args) = nullptr;
  // The value in the engine's JSON output.
  json::Value (*output)(const PyValue& value) = nullptr;
};

// Installs the table of a kind; later installs of the same kind are ignored.
void install_extension_slots(Kind kind, const ExtensionSlots& slots);
// The table of a kind, or null when no layer installed one.
const ExtensionSlots* extension_slots(Kind kind);

}  // namespace ob::rt
