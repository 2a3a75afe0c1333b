#pragma once
// Method calls receiver.name(arguments): the single entry for every method of every kind.
// Every name is a method called with positional arguments; there is no attribute access.

#include <string_view>

#include "runtime/value.h"

namespace ob::rt {

// Serves the number, list, tuple, dict and set methods itself and hands str receivers to
// str_method (translate to translate_str), patterns and matches to the re module, Expr and
// Poly receivers to the symbolic layer. A changed container is seen through every alias.
PyResult call_method(const PyValue& receiver, std::string_view name, const ValueList& args);

}  // namespace ob::rt
