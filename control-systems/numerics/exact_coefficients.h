#pragma once
// Products and sums of products of coefficient lists (highest power first), formed exactly on
// the numbers the doubles are, each coefficient shown to 12 digits on its exact value at the end:
// where terms of opposite signs cancel, doubles would keep little beyond their rounding errors.
// A highest nonzero coefficient below the normal doubles is the out-of-range refusal, never 0.0:
// the list keeps its degree.

#include "runtime/value.h"

namespace ob::control {

// p q: len(p) + len(q) - 1 coefficients. Every list holds one coefficient or more.
rt::PyResult exact_product(const rt::PyValue& p, const rt::PyValue& q);

// p q + r s, or p q - r s when `subtract`, aligned at the constant term: as many coefficients as
// the longer product.
rt::PyResult exact_product_sum(const rt::PyValue& p, const rt::PyValue& q, const rt::PyValue& r,
                               const rt::PyValue& s, bool subtract);

}  // namespace ob::control
