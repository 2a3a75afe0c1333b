/*
 * Maps each kind of raw input to its JSON counterpart, leaving floats to json_number so that they
 * are written by the same rule as the other numbers of a template.
 */
#include "forms/input_json.h"

#include "forms/question_values.h"

namespace ob::forms {

json::Value input_value_to_json(const core::InputValue& value) {
  switch (value.kind()) {
    case core::InputValue::Kind::Null: return json::Value();
    case core::InputValue::Kind::Bool: return json::Value::boolean(value.as_bool());
    case core::InputValue::Kind::Array: return json::Value::array(value.as_array());
    case core::InputValue::Kind::Object: return json::Value::object(value.as_object());
    case core::InputValue::Kind::Text: return json::Value::string(value.as_text());
    case core::InputValue::Kind::Int: return json::Value::number(value.as_int());
    case core::InputValue::Kind::Float: return json_number(value.as_float());
  }
  // Reached only by a kind outside the cases above, which then becomes null.
  return json::Value();
}

}  // namespace ob::forms
