#pragma once
// Solving a formula relation for one symbol (the target) from the values of the others: each
// solved form evaluated in double precision, the expression that loses the fewest digits
// chosen, the value polished by a few Newton steps on the relation's residual, and only values
// kept that respect the target's sign, satisfy the whole relation and are new.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"
#include "core/pack.h"
#include "core/symbol_values.h"

namespace ob::core {

enum class DomainFailureKind {
  GivenOutOfRange,      // a given value violates its own symbol's sign (value, symbol)
  ImpossibleValues,     // every value found violates the target's sign (values)
  NoRealValue,          // no form yields a real, consistent value
  SeveralValues,        // two or more admissible values (values)
  OutOfRange,           // beyond the range of doubles (exponent)
  Unreliable,           // cancellation leaves no trustworthy digit
  ImpossibleMagnitude,  // beyond the double range with a forbidden sign (sign, exponent)
};

struct DomainFailure {
  DomainFailureKind kind = DomainFailureKind::NoRealValue;
  std::string symbol;
  std::vector<double> values;  // GivenOutOfRange: the one given value
  double exponent = 0.0;       // decimal exponent
  double sign = 0.0;
};

struct SolvedValue {
  double value = 0.0;
  double bound = 0.0;  // on its absolute error; may be +infinity
};

base::Expected<SolvedValue, DomainFailure> solve_form_for_target(const RelationSpec& relation,
                                                                 std::string_view target,
                                                                 const SymbolValues& values);

struct RelativeResidual {
  double residual = 0.0;
  double bound = 0.0;
};

// How well a full set of values satisfies the relation; nothing when a term cannot be evaluated.
std::optional<RelativeResidual> relation_residual(const RelationSpec& relation, const SymbolValues& values);
// At most 1e-9, or within 4 times its rounding bound.
bool passes_residual_test(const RelativeResidual& residual);

}  // namespace ob::core
