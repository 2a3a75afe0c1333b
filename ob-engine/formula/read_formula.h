#pragma once
// The formula reader's entry: the text of a formula as the user gave it, read into a
// canonical expression, or the plain message that says why it was refused.

#include <string>
#include <string_view>

#include "base/expected.h"
#include "symbolic/expr.h"

namespace ob::formula {

base::Expected<sym::Expr, std::string> read_formula(std::string_view text);

}  // namespace ob::formula
