#pragma once
// A second-order system written as its transfer function in the standard form b/(s^2 + a1 s + a0)
// ("16/(s^2 + 7.2s + 16)", "T(s) = 100/(s^2 + 18s + 100)"), read on a page that takes its damping
// ratio and natural frequency.

#include <optional>

#include "ask/binding_state.h"
#include "runtime/value.h"

namespace ob::ask {

// Binds wn = √a0, zeta = a1/(2√a0) and, where the page takes a DC gain K, K = b/a0, and takes the
// ratio's tokens. A ratio of another shape (a zero, another order, a factored denominator, a
// leading coefficient other than 1, a1 < 0, a0 ≤ 0) is left to the other readers. One that the
// question writes as an open loop, beside a value of an input it gives, or with a DC gain other
// than 1 on a page that takes no gain is doubted, and gives nothing.
void take_written_second_order_forms(Binding& b);

// The double nearest √r for a rational r > 0, exact where r is the square of a rational; nothing
// where the root lies beyond the doubles.
std::optional<double> nearest_root(const rt::Rational& r);

}  // namespace ob::ask
