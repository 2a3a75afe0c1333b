#pragma once
// Numeric evaluation of an expression in doubles, with the symbols' values from a lookup.

#include <functional>
#include <optional>
#include <string>

#include "base/expected.h"
#include "symbolic/expr.h"

namespace ob::sym {

// The value of a symbol by name, or nothing.
using SymbolLookup = std::function<std::optional<double>(const std::string& name)>;
// Knows no symbol: every caller passes it, so an expression with a free symbol never evaluates.
std::optional<double> no_symbol_lookup(const std::string& name);

enum class FloatEvalError : std::uint8_t { Undefined = 0, NotReal = 1 };
template <class T>
using EvalResult = base::Expected<T, FloatEvalError>;

// The value as a finite double (an integer or square-root power may be returned infinite),
// undefined for a symbol without value, complex infinity, nan, poles and non-finite results,
// not real for even roots, logarithms and fractional powers of negatives, asin/acos beyond 1.
EvalResult<double> expr_eval_float(const Expr& e, const SymbolLookup& lookup);
// The evaluation behind N and sign: results may be infinite (exp(1000) is inf, log(0) is
// -inf); integer exponents saturate to 32 bits; csc and cot are undefined where sin is 0.
EvalResult<double> expr_eval_numeric(const Expr& e, const SymbolLookup& lookup);

}  // namespace ob::sym
