/*
 * Fills the placeholders of an explanation text with values and units from an answer.
 * explain_template copies the literal text, lets explain_placeholder parse what follows each
 * brace, and looks the symbol up in the inputs or outputs. Values become words through
 * explain_value_text, which calls itself through the array and object helpers. A single
 * placeholder that cannot be filled makes the whole result nothing, so no half-filled text gets
 * out.
 */
#include "core/explain_template.h"

#include <cmath>
#include <limits>

#include "json/writer.h"
#include "runtime/text_forms.h"
#include "text/ascii.h"

namespace ob::core {
namespace {

constexpr std::size_t kSignificantDigits = 6;

bool is_name_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_name_char(char c) {
  return is_name_start(c) || text::is_ascii_digit(c);
}

bool is_name(std::string_view name) {
  if (name.empty() || !is_name_start(name.front())) return false;
  for (char c : name)
    if (!is_name_char(c)) return false;
  return true;
}

// A missing member, or one that is no object, reads as an empty object, so lookups in it just find
// nothing. The empty object is static because a reference to it is returned.
const json::Value& object_member(const json::Value& data, std::string_view key) {
  static const json::Value empty = json::Value::object();
  const json::Value* found = data.find(key);
  return found != nullptr && found->is_object() ? *found : empty;
}

std::string unit_text(const json::Value& entry) {
  const json::Value* unit = entry.find("unit");
  if (unit == nullptr || unit->is_null()) return {};
  // A unit that is no string is shown as its JSON text, so a number 1 counts as dimensionless just
  // as the string "1" does.
  std::string text = unit->is_string() ? unit->as_string() : json::write(*unit);
  return text == "1" ? std::string() : text;
}

const json::Value* find_entry(const ExplainPlaceholder& placeholder, const json::Value& inputs,
                              const json::Value& outputs) {
  if (placeholder.kind == "in") return inputs.find(placeholder.name);
  if (placeholder.kind == "out") return outputs.find(placeholder.name);
  // For "val" and "unit" an output hides an input of the same name.
  const json::Value* output = outputs.find(placeholder.name);
  return output != nullptr ? output : inputs.find(placeholder.name);
}

// The text a placeholder stands for, or nothing.
std::optional<std::string> placeholder_text(const ExplainPlaceholder& placeholder, const json::Value& inputs,
                                            const json::Value& outputs) {
  const json::Value* entry = find_entry(placeholder, inputs, outputs);
  if (entry == nullptr || !entry->is_object()) return std::nullopt;
  const std::string unit = unit_text(*entry);
  if (placeholder.kind == "unit") {
    // A {unit:X} whose entry has no unit cannot be filled, and so fails the whole template;
    // {val:X} merely leaves the unit out.
    if (unit.empty()) return std::nullopt;
    return unit;
  }
  const json::Value* value = entry->find("value");
  if (value == nullptr) return std::nullopt;
  std::optional<std::string> text = explain_value_text(*value);
  if (text && !unit.empty()) *text += " " + unit;
  return text;
}

std::string number_words(const json::Value& number) {
  const std::string& text = number.number_text();
  // A number written without a point or exponent keeps all its digits, so 12345678 is not cut to
  // six significant ones. Negative zero is shown as plain 0.
  if (text.find_first_of(".eE") == std::string::npos) return text == "-0" ? "0" : text;
  return rt::format_sig_digits(number.to_double().value_or(std::numeric_limits<double>::quiet_NaN()),
                               kSignificantDigits);
}

std::optional<std::string> complex_words(const json::Value& re, const json::Value& im) {
  if (!re.is_number() || !im.is_number()) return std::nullopt;
  const double real = re.to_double().value_or(std::numeric_limits<double>::quiet_NaN());
  const double imag = im.to_double().value_or(std::numeric_limits<double>::quiet_NaN());
  // The sign goes between the parts and the imaginary part is written without it. signbit also
  // sees the sign of -0.0, which a comparison with zero would miss.
  return rt::format_sig_digits(real, kSignificantDigits) + (std::signbit(imag) ? " - " : " + ") +
         rt::format_sig_digits(std::fabs(imag), kSignificantDigits) + "i";
}

std::optional<std::string> array_words(const json::Array& items) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::optional<std::string> item = explain_value_text(items[i]);
    // One item without words, such as a null, leaves the whole array without words.
    if (!item) return std::nullopt;
    text += (i > 0 ? ", " : "") + *item;
  }
  return text + "]";
}

std::optional<std::string> object_words(const json::Value& object) {
  const json::Object& members = object.members();
  const json::Value* re = object.find("re");
  const json::Value* im = object.find("im");
  // Exactly the two members re and im make a complex number; with a third member the object is
  // listed like any other. Once chosen, parts that are not numbers give nothing, not a listing.
  if (members.size() == 2 && re != nullptr && im != nullptr) return complex_words(*re, *im);
  std::string text = "{";
  for (std::size_t i = 0; i < members.size(); ++i) {
    std::optional<std::string> member = explain_value_text(members[i].second);
    if (!member) return std::nullopt;
    text += (i > 0 ? ", " : "") + members[i].first + ": " + *member;
  }
  return text + "}";
}

}  // namespace

std::optional<ExplainPlaceholder> explain_placeholder(std::string_view after_brace) {
  // The first colon may lie far beyond the brace, but then the text before it is none of the four
  // kinds. For "in:x}" the colon is at 2 and the closing brace at 4, so the name is "x" and 5
  // bytes are consumed.
  const std::size_t colon = after_brace.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view kind = after_brace.substr(0, colon);
  if (kind != "in" && kind != "out" && kind != "val" && kind != "unit") return std::nullopt;
  const std::size_t close = after_brace.find('}', colon + 1);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view name = after_brace.substr(colon + 1, close - colon - 1);
  if (!is_name(name)) return std::nullopt;
  return ExplainPlaceholder{std::string(kind), std::string(name), close + 1};
}

std::optional<std::string> explain_template(std::string_view text, const json::Value& data) {
  const json::Value& inputs = object_member(data, "inputs");
  const json::Value& outputs = object_member(data, "outputs");
  std::string filled;
  filled.reserve(text.size() + 32);
  std::size_t pos = 0;
  for (;;) {
    const std::size_t brace = text.find('{', pos);
    // With no brace left, brace is npos and the length runs past the end, so substr yields the
    // whole rest.
    filled.append(text.substr(pos, brace - pos));
    if (brace == std::string_view::npos) return filled;
    const std::optional<ExplainPlaceholder> placeholder = explain_placeholder(text.substr(brace + 1));
    if (!placeholder) {
      // A brace that opens no placeholder is ordinary text. Only the brace itself is passed over,
      // so in "{{in:x}" the second one is still tried.
      filled += '{';
      pos = brace + 1;
      continue;
    }
    std::optional<std::string> words = placeholder_text(*placeholder, inputs, outputs);
    if (!words) return std::nullopt;
    filled += *words;
    pos = brace + 1 + placeholder->consumed;
  }
}

std::optional<std::string> explain_value_text(const json::Value& value) {
  switch (value.type()) {
    case json::Type::Null: return std::nullopt;
    case json::Type::Bool: return std::string(value.as_bool() ? "yes" : "no");
    case json::Type::Number: return number_words(value);
    case json::Type::String: return value.as_string();
    case json::Type::Array: return array_words(value.items());
    case json::Type::Object: return object_words(value);
  }
  return std::nullopt;
}

}  // namespace ob::core
