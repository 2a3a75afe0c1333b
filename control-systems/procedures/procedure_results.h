#pragma once
// What a procedure body hands back: its dict of named outputs, and the refusal of a result that
// left the range of floats. The inputs are checked to be finite, yet a quotient, power or
// exponential of them can still overflow; such a result is refused with a message rather than
// answered with infinities (shown as empty values) or failing as if the engine were at fault.

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "numerics/exact_polynomial.h"
#include "numerics/shown_roots.h"
#include "runtime/value.h"

namespace ob::control {

// A dict of the outputs in the given order, keyed by str.
rt::PyValue output_dict(std::initializer_list<std::pair<std::string_view, rt::PyValue>> outputs);

// The Value error "the result is out of the floating-point range for these inputs".
rt::PyError out_of_range_refusal();

// Whether every value is a normal double: neither beyond the range nor below it, where a
// nonzero result has lost its digits.
bool all_normal(std::initializer_list<double> values);

// The out-of-range refusal unless x, a value known to be nonzero, is a normal double: below
// them it has lost the digits that it, and anything taken from it (its decibels), would show, or
// underflowed to 0; beyond them it is infinite.
rt::Status require_normal(double x);
// require_normal of each float, all of them known to be nonzero.
rt::Status require_all_normal(std::initializer_list<rt::PyValue> values);

// `result` itself, unless it is an Overflow error or a dict holding an infinite or NaN float
// (also inside a list, tuple, set, dict or complex value) or a fraction beyond the double range:
// then out_of_range_refusal().
rt::PyResult refuse_out_of_range(rt::PyResult result);

// The roots of p (degree 1 or more) as reported (root_list), the out-of-range refusal where one
// lies beyond the float range.
rt::Result<std::vector<ShownRoot>> reported_poles(const ExactPolynomial& p);

// refuse_out_of_range, and the same refusal for a ZeroDivision error: once a body's inputs have
// passed its checks, a divisor made of them is zero only when it underflowed.
rt::PyResult refuse_out_of_range_or_underflow(rt::PyResult result);

// refuse_out_of_range_or_underflow, and the same refusal when the computation broke down in
// floating point where a NaN met an ordering. For bodies whose own divisions are all guarded.
rt::PyResult refuse_breakdown(rt::PyResult result);

}  // namespace ob::control
