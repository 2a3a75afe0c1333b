#pragma once
// Exact rational values shown by the one finisher (numerics/shown_balls): each rounded once on
// its exact value to 12 significant digits, an exact 12-digit tie to its even neighbour, under
// the finisher's zero rule in its group. A value's nearest double can lie across a tie, and its
// digits with it; a ball around an exact tie never decides, so the tie is settled on the value.

#include <vector>

#include "runtime/value.h"

namespace ob::control {

// Values shown together: an entry at most `tolerance` times the group's largest magnitude is 0.0.
struct RationalGroup {
  std::vector<rt::Rational> values;
  double tolerance = 0.0;
};

// Every group's shown entries (one beyond the double range shown infinite, a nonzero one below
// the doubles and not negligible shown as the least subnormal with its sign, for the range rule
// to refuse); a Value error when certifying them would take more work than a request may.
rt::Result<std::vector<std::vector<double>>> shown_rationals(const std::vector<RationalGroup>& groups);
// The same for values each shown on its own, under no zero rule but the doubles' own.
rt::Result<std::vector<double>> shown_rationals(const std::vector<rt::Rational>& values);
// The entries of one vector or matrix, each shown on its own; a nonzero entry below the normal
// doubles, or one beyond them, makes the Value error kOutOfRangeMessage.
rt::Result<std::vector<double>> shown_entries(const std::vector<rt::Rational>& entries);

}  // namespace ob::control
