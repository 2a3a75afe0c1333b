#pragma once
// The pole-size test of the procedures that take e^(A T) of a plant's companion matrix: the
// largest pole magnitude times the span T at most a limit. A proven bound of the poles' moduli
// (numerics/root_modulus_bound) passes most plants without a root search; the rest are decided on
// the certified poles of the exact denominator (numerics/certified_roots, to 2^-64 of each
// modulus), and a pole within that of the limit by an exact test (numerics/roots_in_disk), so a
// plant whose poles are within the limit is never refused.

#include <string_view>

#include "runtime/value.h"

namespace ob::control {

// max |root of den| span <= limit, or the refusal `message` (the certified roots' own refusal
// where they cannot be told apart). den is a list of floats, span a float >= 0.
rt::Status require_pole_size_within(const rt::PyValue& den, const rt::PyValue& span, double limit,
                                    std::string_view message);

}  // namespace ob::control
