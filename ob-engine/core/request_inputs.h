#pragma once
// A request's raw inputs, as the request's JSON carried them, and the two readers that take a
// number (with or without a unit) out of one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "json/json_value.h"

namespace ob::core {

// One raw input: null, a boolean, a JSON array or object (kept as JSON), a text, a 64-bit
// integer or a double. A JSON number never stays JSON: it is always an integer or a double.
class InputValue {
 public:
  enum class Kind { Null, Bool, Array, Object, Text, Int, Float };

  InputValue() = default;  // null
  static InputValue boolean(bool b) { return InputValue(Storage(std::in_place_index<1>, b)); }
  static InputValue array(json::Array items) {
    return InputValue(Storage(std::in_place_index<2>, std::move(items)));
  }
  static InputValue object(json::Object members) {
    return InputValue(Storage(std::in_place_index<3>, std::move(members)));
  }
  static InputValue text(std::string t) { return InputValue(Storage(std::in_place_index<4>, std::move(t))); }
  static InputValue integer(std::int64_t i) { return InputValue(Storage(std::in_place_index<5>, i)); }
  static InputValue floating(double x) { return InputValue(Storage(std::in_place_index<6>, x)); }

  Kind kind() const { return static_cast<Kind>(storage_.index()); }
  bool as_bool() const { return std::get<1>(storage_); }
  const json::Array& as_array() const { return std::get<2>(storage_); }
  const json::Object& as_object() const { return std::get<3>(storage_); }
  const std::string& as_text() const { return std::get<4>(storage_); }
  std::int64_t as_int() const { return std::get<5>(storage_); }
  double as_float() const { return std::get<6>(storage_); }

 private:
  using Storage =
      std::variant<std::monostate, bool, json::Array, json::Object, std::string, std::int64_t, double>;
  explicit InputValue(Storage storage) : storage_(std::move(storage)) {}
  Storage storage_;
};

// A request's inputs: (name, raw value) pairs in the order the caller built them.
using RequestInputs = std::vector<std::pair<std::string, InputValue>>;

// A JSON value as a raw input: a 64-bit integer number an integer, another number a double, but a
// subnormal one its text as written (no input takes it; its refusal names it so).
InputValue json_to_input_value(const json::Value& value);

// (number, unit text) of a quantity such as "-2.5e3 km/h"; the default unit when none is
// written. Nothing when the value holds no number at its start.
std::optional<std::pair<double, std::string>> read_input_quantity(const InputValue& value,
                                                                  std::string_view default_unit);

// A number without a unit: a double, an integer, a boolean, or a text holding a decimal number,
// a ratio "a/b", or a decimal under a root sign or with a superscript power ("√2", "10⁻²").
// Blanks may group thousands ("1 000"), nothing else.
std::optional<double> read_plain_number(const InputValue& value);

}  // namespace ob::core
