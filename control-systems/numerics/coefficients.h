#pragma once
// Polynomials as coefficient lists: runtime lists of numbers, highest power first, constant
// term last. Every routine computes with the runtime's operators, so each entry keeps the kind
// that Python's arithmetic gives it, and returns a new list without changing its arguments.

#include <cstdint>

#include "runtime/value.h"

namespace ob::control {

// The entries as floats with leading zeros removed while more than one entry remains.
rt::PyResult coef_trim(const rt::PyValue& p);
// Whether some coefficient differs from the int 0.
bool coef_has_nonzero(const rt::PyValue& p);
// The roots of p at 0: the coefficients without their trailing zeros (the last one always stays)
// and how many were dropped, a runtime int.
struct OriginRoots {
  rt::ValueList rest;
  rt::PyValue count;
};
rt::Result<OriginRoots> coef_split_origin(rt::ValueList p);

// [0.0] * (n - len(p)) + list(p); never cut.
rt::PyResult coef_pad_left(const rt::PyValue& p, std::int64_t n);
// [1.0] multiplied by p, k times; k must be a bool or an int ("an integer is required").
rt::PyResult coef_pow(const rt::PyValue& p, const rt::PyValue& k);
rt::PyResult coef_pow(const rt::PyValue& p, std::int64_t k);
// The product polynomial, accumulated from float zeros.
rt::PyResult coef_mul(const rt::PyValue& p, const rt::PyValue& q);
// k * c for each coefficient c of p, the scalar on the left.
rt::PyResult coef_scale(const rt::PyValue& p, const rt::PyValue& k);
// c / d for each coefficient c of p.
rt::PyResult coef_divide(const rt::PyValue& p, const rt::PyValue& d);
// The sum aligned at the constant term, the shorter list padded with float zeros.
rt::PyResult coef_add(const rt::PyValue& p, const rt::PyValue& q);

}  // namespace ob::control
