#pragma once
// Reading one authored JSON file, with every fault reported against that file.

#include <filesystem>
#include <string_view>

#include "json/json_value.h"

namespace ob::assemble {

// The file's JSON value. Fails on an unreadable file, a syntax error (with line and column)
// and an object that names the same member twice anywhere in the document.
json::Value read_data_file(const std::filesystem::path& file);

// `value` itself, which must be a JSON object; `what` names it in the message.
const json::Value& require_object(const std::filesystem::path& file, const json::Value& value,
                                  std::string_view what);

// The member `name` of the object `value`, which must be present with the given type.
const json::Value& require_member(const std::filesystem::path& file, const json::Value& value,
                                  std::string_view name, json::Type type);

}  // namespace ob::assemble
