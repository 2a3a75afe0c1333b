#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ob::assemble {

// The first member name that one object of the JSON text gives twice, if any. The JSON reader
// merges repeated names silently (the last value wins); in authored data a repeated name is
// always a slip, so the assembler looks for one in the text itself. The text must be valid JSON.
std::optional<std::string> first_repeated_member(std::string_view json_text);

}  // namespace ob::assemble
