#pragma once
// The text of an expression in the conventions of the reference computer algebra system:
// terms by falling degree, numbers last, coefficients in front, negative powers in a
// denominator, square roots as sqrt(...).

#include <string>

#include "symbolic/expr.h"

namespace ob::sym {

std::string expr_to_text(const Expr& e);

}  // namespace ob::sym
