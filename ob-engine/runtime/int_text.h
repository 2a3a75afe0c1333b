#pragma once
// int() of a text: base-10 digits only, as the runtime accepts them.

#include "runtime/value.h"

namespace ob::rt {

// Reads a str value: surrounding Unicode white space, one optional sign, ASCII digits with
// single underscores between digits, at most 4300 digits. Failures quote the whole text.
PyResult int_from_text(const PyValue& text);

}  // namespace ob::rt
