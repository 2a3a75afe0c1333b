/*
 * Turns runtime values into plain C++ numbers and sequences, builds runtime values from typed
 * inputs, and writes results as JSON. Failed conversions come back as a PyError or as nothing,
 * while the JSON side writes null for what it cannot express. Kinds defined by a higher layer are
 * reached through their extension slots, for float conversion as well as for output. Output is a
 * recursive walk that remembers the containers it is inside, and every float in it goes through
 * float_output.
 */
#include "runtime/convert.h"

#include <bit>
#include <cmath>
#include <unordered_map>

#include "runtime/container_path.h"
#include "runtime/extension_slots.h"
#include "runtime/mpf.h"
#include "runtime/text_forms.h"
#include "text/utf8.h"

namespace ob::rt {
namespace {

PyValue float_list(const Vector& doubles) {
  ValueList items;
  items.reserve(doubles.size());
  for (double x : doubles) items.push_back(PyValue::from_float(x));
  return make_list(std::move(items));
}

PyValue edge_tuple(const Edge& edge) {
  ValueList fields{make_str(edge.from), make_str(edge.to)};
  // The test is for presence, so a weight of 0.0 still gives a three-field tuple; an edge without
  // a weight gives two fields.
  if (edge.weight) fields.push_back(PyValue::from_float(*edge.weight));
  return make_tuple(std::move(fields));
}

json::Value extension_output(const PyValue& value) {
  const ExtensionSlots* slots = extension_slots(value.kind());
  // A kind with no table and a table with no output entry both end as null.
  return slots && slots->output ? slots->output(value) : json::Value();
}

// The text of a dict key in the output: a str as it is, a Fraction as n/d (n when whole),
// anything else as its repr.
std::string output_key(const PyValue& key) {
  if (key.is(Kind::Str)) return key.as_str();
  if (key.is(Kind::Fraction)) {
    const Rational& q = key.as_fraction();
    if (q.get_den() == 1) return q.get_num().get_str();
    return q.get_num().get_str() + "/" + q.get_den().get_str();
  }
  return value_repr(key);
}

// Writes result values as JSON. A container met again inside itself is written as null.
class OutputWriter {
 public:
  json::Value write(const PyValue& value) {
    switch (value.kind()) {
      case Kind::Bool: return json::Value::boolean(value.as_bool());
      case Kind::Int: return json::Value::number(value.as_int());
      case Kind::BigInt: {
        // The digits are passed on as text, so a big integer is not rounded to a double; if no
        // decimal text can be made, the result is null.
        auto digits = int_to_decimal(value.as_bigint());
        return digits ? json::Value::number(std::move(digits).value()) : json::Value();
      }
      case Kind::Float: return float_output(value.as_float());
      case Kind::Complex:
        return json::Value::object({{"re", float_output(value.real())}, {"im", float_output(value.imag())}});
      case Kind::Fraction: return float_output(rational_to_double_nearest(value.as_fraction()));
      case Kind::Str: return json::Value::string(value.as_str());
      case Kind::List: return write_container(value, value.as_list());
      case Kind::Tuple: return write_container(value, value.as_tuple());
      case Kind::Set: return write_container(value, value.as_set());
      case Kind::Dict: return write_dict(value);
      case Kind::Mpf: return float_output(mpf_to_float(value_as_mpf(value)));
      case Kind::Expr:
      case Kind::Poly: return extension_output(value);
      case Kind::None:
      case Kind::Function:
      case Kind::Pattern:
      case Kind::Match: return json::Value();
    }
    return json::Value();
  }

 private:
  // Lists, tuples and sets all become JSON arrays. A list holding 1 and then itself is written as
  // [1, null].
  json::Value write_container(const PyValue& container, const ValueList& items) {
    // This test has to come before the guard enters the container in the path, or each container
    // would find itself there and be written as null.
    if (path_.holds(container)) return json::Value();
    ContainerPath::Guard guard(path_, container);
    json::Array array;
    array.reserve(items.size());
    for (const PyValue& item : items) array.push_back(write(item));
    return json::Value::array(std::move(array));
  }

  // Keys that give the same text keep the first one's position and the last one's value.
  json::Value write_dict(const PyValue& dict) {
    if (path_.holds(dict)) return json::Value();
    ContainerPath::Guard guard(path_, dict);
    json::Object members;
    std::unordered_map<std::string, std::size_t> position_of_key;
    for (const auto& [key, item] : dict.as_dict()) {
      std::string text = output_key(key);
      json::Value written = write(item);
      // members.size() is the index the new member is about to take. The map copies the text,
      // which leaves it free to be moved into members. With int key 1 and then str key "1", the
      // second insertion fails and at->second is still the first one's index.
      auto [at, inserted] = position_of_key.try_emplace(text, members.size());
      if (inserted) {
        members.emplace_back(std::move(text), std::move(written));
      } else {
        members[at->second].second = std::move(written);
      }
    }
    return json::Value::object(std::move(members));
  }

  // The containers now being written, from the outermost to the current one.
  ContainerPath path_;
};

}  // namespace

json::Value float_output(double x) {
  // This comes first because float_repr would give nan or inf, which are not JSON numbers.
  if (!std::isfinite(x)) return json::Value();
  // -0.0 compares equal to 0.0, so its sign is dropped here.
  if (x == 0.0) return json::Value::number("0.0");
  return json::Value::number(float_repr(x));
}

Result<double> value_to_float(const PyValue& value) {
  switch (value.kind()) {
    case Kind::Bool:
    case Kind::Int: return static_cast<double>(value.as_int());
    case Kind::BigInt: {
      const double x = bigint_to_double_nearest(value.as_bigint());
      // An integer too large for a double rounds to an infinity, which is reported as an overflow
      // error instead of being returned.
      if (std::isinf(x)) return PyError::overflow();
      return x;
    }
    case Kind::Float: return value.as_float();
    case Kind::Fraction: return rational_to_double_nearest(value.as_fraction());
    case Kind::Mpf: return mpf_to_float(value_as_mpf(value));
    default: {
      const ExtensionSlots* slots = extension_slots(value.kind());
      // Kinds of a higher layer convert themselves; a null entry means the kind is not a number
      // and falls through to the type error.
      if (slots && slots->to_float) return slots->to_float(value);
      return PyError::type("a number is required");
    }
  }
}

Result<std::int64_t> value_to_i64(const PyValue& value) {
  if (value.is_small_int()) return value.as_int();
  if (value.is(Kind::BigInt)) return PyError::unsupported("an integer beyond 64 bits");
  return PyError::type("an integer is required");
}

Result<ValueList> value_to_list(const PyValue& value) {
  switch (value.kind()) {
    case Kind::Str: {
      ValueList chars;
      // Splits by code point, not by byte, so a two-byte UTF-8 character gives one item.
      text::for_each_code_point_text(value.as_str(),
                                     [&](std::string_view ch) { chars.push_back(make_str(ch)); });
      return chars;
    }
    case Kind::List: return ValueList(value.as_list());
    case Kind::Tuple: return ValueList(value.as_tuple());
    case Kind::Set: return ValueList(value.as_set());
    case Kind::Dict: {
      ValueList keys;
      keys.reserve(value.as_dict().size());
      for (const auto& pair : value.as_dict()) keys.push_back(pair.first);
      return keys;
    }
    default: return PyError::type("object is not iterable");
  }
}

std::optional<std::pair<double, double>> value_to_complex(const PyValue& value) {
  switch (value.kind()) {
    case Kind::Complex: return std::pair{value.real(), value.imag()};
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Fraction:
    case Kind::Expr:
    case Kind::Mpf: {
      // The error itself is dropped: a BigInt beyond the double range gives no pair, just as a str
      // does.
      auto real = value_to_float(value);
      if (!real) return std::nullopt;
      return std::pair{real.value(), 0.0};
    }
    default: return std::nullopt;
  }
}

// Takes the double apart into an integer mantissa and a power of two, so no rounding happens. For
// 0.5 the biased exponent is 1022, the mantissa 2**52 and the scale -53, and 2**52 / 2**53 reduces
// to 1/2.
Result<Rational> float_as_integer_ratio(double x) {
  if (std::isnan(x)) return PyError::value("cannot convert NaN to integer ratio");
  if (std::isinf(x)) return PyError::overflow();
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const std::uint64_t fraction_bits = bits & ((std::uint64_t{1} << 52) - 1);
  // The mask removes the sign bit, which is applied to the mantissa further down.
  const auto biased_exponent = static_cast<long>((bits >> 52) & 0x7FF);
  // value = mantissa * 2**(biased_exponent - 1075); subnormals have no hidden bit.
  BigInt mantissa(static_cast<unsigned long>(fraction_bits));
  if (biased_exponent == 0) {
    // Subnormals have the exponent of biased value 1, not 0, so doubling the mantissa makes up for
    // the 1075 subtracted below.
    mantissa <<= 1;
  } else {
    mantissa += BigInt(1) << 52;
  }
  if (std::signbit(x)) mantissa = -mantissa;
  const long scale = biased_exponent - 1075;
  // Shift counts must not be negative, so a non-negative scale multiplies the mantissa and a
  // negative one becomes the denominator.
  if (scale >= 0) return Rational(mantissa << scale);
  Rational ratio(mantissa, BigInt(1) << -scale);
  // GMP's rational arithmetic and comparison expect lowest terms, which the constructor does not
  // establish.
  ratio.canonicalize();
  return ratio;
}

// The visitor has an overload for each of these input types, and an exact match wins over a
// conversion, so a bool stays a bool and does not become an int or a float.
PyValue value_from_input(const TypedInput& input) {
  struct ToValue {
    PyValue operator()(double x) const { return PyValue::from_float(x); }
    PyValue operator()(std::int64_t i) const { return PyValue::from_int(i); }
    PyValue operator()(const std::string& text) const { return make_str(text); }
    PyValue operator()(bool b) const { return PyValue::from_bool(b); }
    PyValue operator()(const Vector& vector) const { return float_list(vector); }
    PyValue operator()(const Matrix& matrix) const {
      ValueList rows;
      rows.reserve(matrix.size());
      for (const Vector& row : matrix) rows.push_back(float_list(row));
      return make_list(std::move(rows));
    }
    PyValue operator()(const EdgeList& edges) const {
      ValueList tuples;
      tuples.reserve(edges.size());
      for (const Edge& edge : edges) tuples.push_back(edge_tuple(edge));
      return make_list(std::move(tuples));
    }
  };
  return std::visit(ToValue{}, input);
}

json::Value value_to_output(const PyValue& value) {
  // A new writer for each call starts with an empty container path.
  return OutputWriter().write(value);
}

}  // namespace ob::rt
