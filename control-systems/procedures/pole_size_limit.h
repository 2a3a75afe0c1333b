#pragma once
// The pole-size test of the procedures that take e^(A T) of a plant's companion matrix: the
// largest pole magnitude times the span T at most a limit. A proven bound of the poles' moduli
// (numerics/root_modulus_bound) passes most plants without the root search, which decides the rest.

#include <string_view>

#include "runtime/value.h"

namespace ob::control {

// max |root of den| span <= limit, or the refusal `message` (the root search's own refusals
// where it breaks down). den is a list of floats, span a float.
rt::Status require_pole_size_within(const rt::PyValue& den, const rt::PyValue& span, double limit,
                                    std::string_view message);

}  // namespace ob::control
