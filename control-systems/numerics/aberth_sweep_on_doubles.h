#pragma once
// The root finder's Aberth sweep computed on plain doubles: the same operations in the same
// order as the runtime's sweep (roots.cpp), through the runtime's own complex arithmetic, so
// the estimates come out bit for bit the same and the work meter is charged the same steps, at
// once. It saves the runtime's per-operation dispatch, which is most of a root finding's time.

#include <optional>

#include "runtime/value.h"

namespace ob::control {

// One Gauss-Seidel sweep over the estimates z, updated in place, and the largest relative step
// taken (a float). Nothing, and z and the meter untouched, when a coefficient of a or da is not
// a float or an estimate not complex, or when a step of the sweep would fail (a zero divisor, an
// overflowing modulus, the work limit): the runtime's sweep then runs and fails where it should.
std::optional<rt::PyValue> aberth_sweep_on_doubles(const rt::PyValue& a, const rt::PyValue& da, rt::ValueList& z);

}  // namespace ob::control
