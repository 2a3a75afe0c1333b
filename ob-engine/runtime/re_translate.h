#pragma once
// Python's regular-expression syntax rewritten into the engine's where the two differ.

#include <string>
#include <string_view>

#include "runtime/error.h"

namespace ob::rt {

// The engine's text for a Python pattern: "$" and "\Z" as Python means them, "[" inside a
// class and a "]" first in a class literal, braces literal unless they form a repetition count
// (a leading comma gets its "0"). A trailing lone backslash is re.error "bad escape (end of
// pattern)". Everything else passes unchanged.
Result<std::string> re_translate(std::string_view pattern);

}  // namespace ob::rt
