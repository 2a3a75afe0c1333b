/*
 * Checks nodes of a parsed JSON tree against the kind a caller expects and converts them. Typed
 * reads pass through expect, which refuses everything once a fault is stored, so a caller can
 * chain reads and test failed() once at the end. Until that test, an empty text or a zero may be a
 * placeholder for a failed read.
 */
#include "bridge/record_reader.h"

namespace ob::desktop {
namespace {

// Judged by spelling, not value: 1.0 and 1e2 count as floating point although they are whole,
// while -7 counts as an integer.
bool is_integer_text(std::string_view number) {
  return number.find_first_of(".eE") == std::string_view::npos;
}

// What a value is, as a fault names it: null, boolean `true`, integer `7`, floating point
// `1.5`, string "x", sequence, map.
std::string found(const SourceValue& value) {
  switch (value.kind) {
    case SourceKind::Null: return "null";
    case SourceKind::Bool: return std::string("boolean `") + (value.boolean ? "true" : "false") + "`";
    case SourceKind::Number:
      return (is_integer_text(value.text) ? "integer `" : "floating point `") + value.text + "`";
    case SourceKind::String: return "string \"" + value.text + "\"";
    case SourceKind::Array: return "sequence";
    case SourceKind::Object: return "map";
  }
  return "value";
}

// Numbers are handed over as their source text, so this step rounds nothing. Nested arrays and
// objects are converted by recursion, as deep as the tree goes.
json::Value to_json(const SourceValue& value) {
  switch (value.kind) {
    case SourceKind::Null: return json::Value();
    case SourceKind::Bool: return json::Value::boolean(value.boolean);
    case SourceKind::Number: return json::Value::number(value.text);
    case SourceKind::String: return json::Value::string(value.text);
    case SourceKind::Array: {
      json::Array items;
      items.reserve(value.items.size());
      for (const SourceValue& item : value.items) items.push_back(to_json(item));
      return json::Value::array(std::move(items));
    }
    case SourceKind::Object: {
      // json::Value::set keeps a repeated name where it first appeared, with the later value.
      json::Value object = json::Value::object();
      for (const auto& [name, member] : value.members) object.set(name, to_json(member));
      return object;
    }
  }
  return json::Value();
}

}  // namespace

// Later faults are dropped, so the message names the first problem in reading order.
void RecordReader::fail(std::string message, std::size_t offset) {
  if (!fault_) fault_ = fault_at(text_, offset, std::move(message));
}

// False means either a mismatch, recorded here, or an earlier fault, to which nothing is added.
bool RecordReader::expect(const SourceValue& value, SourceKind kind, std::string_view expected) {
  if (failed()) return false;
  if (value.kind == kind) return true;
  type_fault(value, expected);
  return false;
}

void RecordReader::type_fault(const SourceValue& value, std::string_view expected) {
  fail("invalid type: " + found(value) + ", expected " + std::string(expected), value.end);
}

void RecordReader::length_fault(const SourceValue& value, std::size_t given, std::string_view expected) {
  fail("invalid length " + std::to_string(given) + ", expected " + std::string(expected), value.end);
}

std::string RecordReader::text(const SourceValue& value) {
  return expect(value, SourceKind::String, "a string") ? value.text : std::string();
}

std::optional<std::string> RecordReader::text_or_null(const SourceValue& value) {
  // Null is tested first because text() would record it as a type fault.
  if (value.kind == SourceKind::Null) return std::nullopt;
  return text(value);
}

std::uint8_t RecordReader::style(const SourceValue& value) {
  constexpr std::string_view kExpected = "an integer from 0 to 255";
  if (!expect(value, SourceKind::Number, kExpected)) return 0;
  const std::string& number = value.text;
  if (!is_integer_text(number)) {
    type_fault(value, kExpected);
    return 0;
  }
  // Tested before the sign check below, which would refuse it although its value is zero.
  if (number == "-0") return 0;
  // JSON integers have no leading zeros, so more than three digits is out of range.
  if (number[0] == '-' || number.size() > 3 || std::stoi(number) > 255) {
    // The order of the tests protects std::stoi: the length test stops long numbers before
    // conversion could overflow and throw. 1000 fails on length, 256 is converted and then
    // refused, 255 passes.
    fail("invalid value: integer `" + number + "`, expected " + std::string(kExpected), value.end);
    return 0;
  }
  return static_cast<std::uint8_t>(std::stoi(number));
}

json::Value RecordReader::any(const SourceValue& value) {
  return failed() ? json::Value() : to_json(value);
}

std::optional<json::Value> RecordReader::any_or_null(const SourceValue& value) {
  if (value.kind == SourceKind::Null) return std::nullopt;
  return any(value);
}

bool RecordReader::tuple(const SourceValue& value, std::size_t size) {
  // One wording serves both faults: a string gives `invalid type: string "x", expected a tuple of
  // size 2`, three items give `invalid length 3, expected a tuple of size 2`.
  const std::string expected = "a tuple of size " + std::to_string(size);
  if (!expect(value, SourceKind::Array, expected)) return false;
  if (value.items.size() == size) return true;
  length_fault(value, value.items.size(), expected);
  return false;
}

std::vector<std::string> RecordReader::strings(const SourceValue& value, std::size_t size) {
  std::vector<std::string> texts;
  if (!tuple(value, size)) return texts;
  for (const SourceValue& item : value.items) texts.push_back(text(item));
  // A bad item leaves an empty text in the list while the loop runs on; clearing it means callers
  // get exactly `size` texts or none.
  if (failed()) texts.clear();
  return texts;
}

}  // namespace ob::desktop
