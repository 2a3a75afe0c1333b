#include "json/json_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ob::json {
namespace {

// The exponent part of a number text, clamped far beyond any double's range so that
// thousands of exponent digits cannot overflow the count.
long long clamped_exponent(std::string_view digits) {
  constexpr long long kClamp = 1'000'000'000;
  bool negative = !digits.empty() && digits[0] == '-';
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
  long long exponent = 0;
  for (char c : digits) exponent = std::min(kClamp, exponent * 10 + (c - '0'));
  return negative ? -exponent : exponent;
}

// For a number text outside the double range: whether it lies above it (rather than below).
// That is when its first significant digit stands at or above the units place once the
// exponent is applied; "0.000...1" without an exponent is tiny, "1000...0" is huge.
bool beyond_largest_double(std::string_view text) {
  std::size_t e = text.find_first_of("eE");
  std::string_view mantissa = text.substr(0, e);
  long long exponent = e == std::string_view::npos ? 0 : clamped_exponent(text.substr(e + 1));
  std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return false;
  long long place =
      first < point ? static_cast<long long>(point - first - 1) : -static_cast<long long>(first - point);
  return place + exponent >= 0;
}

}  // namespace

Value Value::boolean(bool b) {
  return Value(Storage(b));
}
Value Value::number(std::string text) {
  return Value(Storage(NumberText{std::move(text)}));
}
Value Value::number(std::int64_t i) {
  return number(std::to_string(i));
}
Value Value::string(std::string text) {
  return Value(Storage(std::in_place_type<std::string>, std::move(text)));
}
Value Value::array(Array items) {
  return Value(Storage(std::move(items)));
}
Value Value::object(Object members) {
  return Value(Storage(std::move(members)));
}

Type Value::type() const {
  return static_cast<Type>(storage_.index());
}

bool Value::as_bool() const {
  return std::get<bool>(storage_);
}
const std::string& Value::number_text() const {
  return std::get<NumberText>(storage_).text;
}
const std::string& Value::as_string() const {
  return std::get<std::string>(storage_);
}
Array& Value::items() {
  return std::get<Array>(storage_);
}
const Array& Value::items() const {
  return std::get<Array>(storage_);
}
Object& Value::members() {
  return std::get<Object>(storage_);
}
const Object& Value::members() const {
  return std::get<Object>(storage_);
}

std::optional<double> Value::to_double() const {
  if (!is_number()) return std::nullopt;
  const std::string& text = number_text();
  double result = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves the value unset out of range: overflow goes to +-inf, underflow to +-0.
    result = beyond_largest_double(text) ? HUGE_VAL : 0.0;
    return text[0] == '-' ? -result : result;
  }
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return result;
}

std::optional<std::int64_t> Value::to_int64() const {
  if (!is_number()) return std::nullopt;
  const std::string& text = number_text();
  std::int64_t result = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return result;
}

const Value* Value::find(std::string_view key) const {
  if (!is_object()) return nullptr;
  for (const Member& member : members())
    if (member.first == key) return &member.second;
  return nullptr;
}

Value* Value::find(std::string_view key) {
  return const_cast<Value*>(std::as_const(*this).find(key));
}

void Value::set(std::string key, Value value) {
  if (Value* existing = find(key)) {
    *existing = std::move(value);
    return;
  }
  members().emplace_back(std::move(key), std::move(value));
}

void Value::push_back(Value value) {
  items().push_back(std::move(value));
}

std::optional<std::string> string_member(const Value& object, std::string_view key) {
  const Value* found = object.find(key);
  if (found == nullptr || !found->is_string()) return std::nullopt;
  return found->as_string();
}

}  // namespace ob::json
