#pragma once
// A raw input as the JSON value a result writes for it.

#include "core/request_inputs.h"
#include "json/json_value.h"

namespace ob::forms {

// Integers in decimal digits, floats in their shortest digits (null when not finite), texts
// as strings, JSON-held values unchanged.
json::Value input_value_to_json(const core::InputValue& value);

}  // namespace ob::forms
