#include "core/request_inputs.h"

#include <cmath>
#include <limits>

#include "base/decimal_number.h"
#include "core/digit_groups.h"
#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::core {
namespace {

std::string without_white_space(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t length = 1;
    if (!text::is_white_space(text::decode_code_point(text, pos, &length)))
      kept.append(text.substr(pos, length));
    pos += length;
  }
  return kept;
}

bool has_letter_other_than_e(std::string_view text) {
  for (char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter && c != 'e' && c != 'E') return true;
  }
  return false;
}

std::optional<double> read_ratio(std::string_view text, std::size_t slash) {
  const std::optional<double> left = base::read_decimal(text.substr(0, slash));
  const std::optional<double> right = base::read_decimal(text.substr(slash + 1));
  if (!left || !right || *right == 0.0) return std::nullopt;
  return *left / *right;
}

std::optional<double> read_plain_number_text(std::string_view text) {
  if (!blanks_group_thousands(text)) return std::nullopt;
  const std::string compact = without_white_space(text);
  const std::size_t slash = compact.find('/');
  if (slash != std::string::npos) return read_ratio(compact, slash);
  if (compact.empty() || has_letter_other_than_e(compact)) return std::nullopt;
  return base::read_decimal(compact);
}

}  // namespace

InputValue json_to_input_value(const json::Value& value) {
  switch (value.type()) {
    case json::Type::Null: return InputValue();
    case json::Type::Bool: return InputValue::boolean(value.as_bool());
    case json::Type::Number: {
      if (std::optional<std::int64_t> i = value.to_int64()) return InputValue::integer(*i);
      const std::optional<double> x = value.to_double();
      return InputValue::floating(x && std::isfinite(*x) ? *x : std::numeric_limits<double>::quiet_NaN());
    }
    case json::Type::String: return InputValue::text(value.as_string());
    case json::Type::Array: return InputValue::array(value.items());
    case json::Type::Object: return InputValue::object(value.members());
  }
  return InputValue();
}

std::optional<std::pair<double, std::string>> read_input_quantity(const InputValue& value,
                                                                  std::string_view default_unit) {
  switch (value.kind()) {
    case InputValue::Kind::Int:
      return std::pair{static_cast<double>(value.as_int()), std::string(default_unit)};
    case InputValue::Kind::Float: return std::pair{value.as_float(), std::string(default_unit)};
    case InputValue::Kind::Text: break;
    default: return std::nullopt;
  }
  const std::string_view text = value.as_text();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t length = 1;
    if (!text::is_white_space(text::decode_code_point(text, start, &length))) break;
    start += length;
  }
  const std::size_t end = base::decimal_number_end(text, start);
  if (end == start) return std::nullopt;
  const std::optional<double> number = base::read_decimal(text.substr(start, end - start));
  if (!number) return std::nullopt;
  const std::string_view unit = text::trim_white_space(text.substr(end));
  return std::pair{*number, std::string(unit.empty() ? default_unit : unit)};
}

std::optional<double> read_plain_number(const InputValue& value) {
  switch (value.kind()) {
    case InputValue::Kind::Float: return value.as_float();
    case InputValue::Kind::Int: return static_cast<double>(value.as_int());
    case InputValue::Kind::Bool: return value.as_bool() ? 1.0 : 0.0;
    case InputValue::Kind::Text: return read_plain_number_text(value.as_text());
    default: return std::nullopt;
  }
}

}  // namespace ob::core
