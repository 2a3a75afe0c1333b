#pragma once
// Conversions of values: to machine numbers, sequences, complex pairs and exact
// fractions; from a capability's typed inputs; to the engine's JSON output.

#include <cstdint>
#include <optional>
#include <utility>

#include "json/json_value.h"
#include "runtime/typed_input.h"
#include "runtime/value.h"

namespace ob::rt {

Result<double> value_to_float(const PyValue& value);
Result<std::int64_t> value_to_i64(const PyValue& value);
// A new private sequence: a str's characters, the items of a list, tuple or set, a dict's keys.
Result<ValueList> value_to_list(const PyValue& value);
// (real, imaginary) of any number kind; nothing for other kinds or failed conversions.
std::optional<std::pair<double, double>> value_to_complex(const PyValue& value);
// The exact value of a double; NaN fails with Value, an infinity with Overflow.
Result<Rational> float_as_integer_ratio(double x);
// The nearest double to an integer or a ratio, ties to even (GMP's own conversions truncate).
double bigint_to_double_nearest(const BigInt& value);  // may be +-inf beyond the range
double rational_to_double_nearest(const Rational& value);

PyValue value_from_input(const TypedInput& input);
json::Value value_to_output(const PyValue& value);
// A double as a JSON number: the shortest text that reads back, zero always 0.0; null when
// not finite.
json::Value float_output(double x);

}  // namespace ob::rt
