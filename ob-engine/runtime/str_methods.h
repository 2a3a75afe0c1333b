#pragma once
// The methods of str values. Positions, counts and widths count characters (code points);
// searching compares UTF-8 bytes, which finds the same matches in valid UTF-8.

#include <string_view>

#include "runtime/value.h"

namespace ob::rt {

// Every str method but translate; any other name fails with Unsupported "str.{}".
PyResult str_method(std::string_view text, std::string_view name, const ValueList& args);
// str.translate with its table (a dict from code points to a code point, a str or None).
PyResult translate_str(std::string_view text, const PyValue& table);

}  // namespace ob::rt
