/*
 * Loads one JSON file and turns each fault it finds into a `DataError` naming that file. Reading
 * goes in three steps: the bytes, the parse, then a scan of the same text for repeated members.
 * The two `require_` functions check the shape of a value already read and hand back references,
 * so callers can chain a check with the access that depends on it.
 */
#include "data_file.h"

#include <fstream>
#include <sstream>
#include <string>

#include "data_error.h"
#include "json/reader.h"
#include "repeated_members.h"

namespace ob::assemble {
namespace {

std::string type_name(json::Type type) {
  switch (type) {
    case json::Type::Null: return "null";
    case json::Type::Bool: return "a boolean";
    case json::Type::Number: return "a number";
    case json::Type::String: return "a string";
    case json::Type::Array: return "an array";
    case json::Type::Object: return "an object";
  }
  return "a JSON value";
}

}  // namespace

json::Value read_data_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail(file, "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  json::ParseError error;
  std::optional<json::Value> value = json::read(text.str(), &error);
  if (!value) {
    fail(file, "line " + std::to_string(error.line) + ", column " + std::to_string(error.column) + ": " +
                   error.message);
  }
  // Has to follow the parse: the scan also returns nothing when it stops at a syntax error, so an
  // empty result means "no repeats" only for text known to be well formed.
  if (std::optional<std::string> name = first_repeated_member(text.str())) {
    fail(file, "member `" + *name + "` appears twice in one object");
  }
  return std::move(*value);
}

const json::Value& require_object(const std::filesystem::path& file, const json::Value& value,
                                  std::string_view what) {
  if (!value.is_object()) fail(file, std::string(what) + " must be a JSON object");
  return value;
}

// The result refers into `value`, which must outlive it. A member that is present but null fails
// too, unless `json::Type::Null` is asked for.
const json::Value& require_member(const std::filesystem::path& file, const json::Value& value,
                                  std::string_view name, json::Type type) {
  const json::Value* member = value.find(name);
  if (member == nullptr) fail(file, "missing member `" + std::string(name) + "`");
  if (member->type() != type) fail(file, "member `" + std::string(name) + "` must be " + type_name(type));
  return *member;
}

}  // namespace ob::assemble
