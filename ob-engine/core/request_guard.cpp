/*
 * Refuses a request before it is solved, and words the refusals for numbers that a double cannot
 * hold well. guard_request checks the byte length first, then either wraps plain text as a JSON
 * string or reads JSON under limits taken from the pack; a failed read is turned into a refusal.
 * range_refusal belongs to a later step: it needs both the raw input and the double already read
 * from it. Both paths share the same wording.
 */
#include "core/request_guard.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/answer.h"
#include "core/digit_groups.h"
#include "json/reader.h"
#include "runtime/text_forms.h"
#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::core {
namespace {

// Refusals hold their outcome as a view, so it must point at storage that outlives them, as this
// literal does.
constexpr std::string_view kUnrecognizedFormat = "UNRECOGNIZED_FORMAT";

RequestRefusal too_long(std::size_t bytes, std::size_t max_bytes) {
  return {kInvalidInput, "the request is " + std::to_string(bytes) +
                             " bytes long; a request may have at most " + std::to_string(max_bytes) +
                             " bytes"};
}

// Maps a failed read to one of two outcomes: a passed limit is invalid input, anything else is
// unrecognized format. refused_request chooses the shape of its reply by this outcome.
RequestRefusal unreadable(const json::ParseError& error) {
  switch (error.passed) {
    case json::PassedLimit::ArrayItems: return {kInvalidInput, error.message};
    case json::PassedLimit::NumberRange:
      return {kInvalidInput, beyond_range_message(error.member, error.number)};
    case json::PassedLimit::NumberBelowRange:
      return {kInvalidInput, below_range_message(error.member, error.number)};
    case json::PassedLimit::None: break;
  }
  return {kUnrecognizedFormat, "not a JSON request: " + json::describe(error)};
}

bool spells_infinity(std::string_view text) {
  // Adding to the index keeps texts under three bytes out of the loop; subtracting from the
  // unsigned size would wrap around.
  for (std::size_t at = 0; at + 3 <= text.size(); ++at)
    if (text::equals_ignoring_ascii_case(text.substr(at, 3), "inf")) return true;
  return false;
}

// Whether the first number written in the text has a digit other than 0 before its exponent:
// the value written is not zero ("0e-500", "-0.0" and "0/7" are).
bool writes_nonzero(std::string_view text) {
  const std::string form = number_text_form(text);
  const std::size_t first = form.find_first_of("0123456789");
  if (first == std::string::npos) return false;
  // Stops at the first character that is neither digit nor point, so exponent digits never count:
  // "0e-500" ends at the e and is zero, while "0.05" is nonzero at its 5.
  for (std::size_t at = first; at < form.size() && (text::is_ascii_digit(form[at]) || form[at] == '.'); ++at)
    if (form[at] != '0' && form[at] != '.') return true;
  return false;
}

// A nonzero double below the normal doubles: it keeps as few as 1 significant bit.
bool is_subnormal(double x) {
  return std::fpclassify(x) == FP_SUBNORMAL;
}

std::string range_message(std::string_view member, std::string_view number, std::string_view side) {
  return (member.empty() ? std::string() : text::echo(member) + ": ") + text::echo(number) + " is " +
         std::string(side) + " the floating-point range";
}

}  // namespace

std::string beyond_range_message(std::string_view member, std::string_view number) {
  return range_message(member, number, "beyond");
}

std::string below_range_message(std::string_view member, std::string_view number) {
  return range_message(member, number, "below");
}

std::optional<std::string> range_refusal(std::string_view name, const InputValue& value, double read) {
  // JSON subnormals arrive as Text from json_to_input_value, so this branch serves doubles given
  // directly.
  if (value.kind() == InputValue::Kind::Float)
    return is_subnormal(read) ? std::optional(below_range_message(name, rt::float_repr(read))) : std::nullopt;
  if (value.kind() != InputValue::Kind::Text) return std::nullopt;
  const std::string_view written = text::trim_white_space(value.as_text());
  if (std::isinf(read)) {
    // An infinite result is refused only when digits produced it: "1e309" is refused, "-Infinity"
    // is let through.
    const bool digits = std::any_of(written.begin(), written.end(), text::is_ascii_digit);
    if (!digits || spells_infinity(written)) return std::nullopt;
    return beyond_range_message(name, written);
  }
  if (is_subnormal(read) || (read == 0.0 && writes_nonzero(written)))
    return below_range_message(name, written);
  return std::nullopt;
}

RequestLimits request_limits(const Pack& pack) {
  RequestLimits limits;
  for (const ProcedureSpec& procedure : pack.procedures)
    for (const InputSpec& input : procedure.inputs)
      if (input.max_length)
        limits.max_list_entries = std::max<std::size_t>(limits.max_list_entries, *input.max_length);
  // Here 0 means that no input set a length above zero, so the bound is lifted.
  if (limits.max_list_entries == 0) limits.max_list_entries = std::numeric_limits<std::size_t>::max();
  return limits;
}

std::variant<json::Value, RequestRefusal> guard_request(const Pack& pack, std::string_view text,
                                                        RequestSyntax syntax) {
  const RequestLimits limits = request_limits(pack);
  // Checked before the text is copied or parsed; exactly max_bytes still passes.
  if (text.size() > limits.max_bytes) return too_long(text.size(), limits.max_bytes);
  if (syntax == RequestSyntax::Text) return json::Value::string(std::string(text));
  json::ReadLimits read_limits;
  read_limits.max_array_items = limits.max_list_entries;
  read_limits.numbers_in_range = true;
  json::ParseError error;
  std::optional<json::Value> document = json::read(text, read_limits, &error);
  if (!document) return unreadable(error);
  return std::move(*document);
}

}  // namespace ob::core
