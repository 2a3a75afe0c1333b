#pragma once
// Discretization of G(s) = N(s)/D(s) by substituting s = g q(z)/r(z), and the common finish of
// every discretization: normalisation, cleaning of negligible numerator entries and rounding.

#include <cstdint>

#include "runtime/value.h"

namespace ob::control {

// A proper transfer function num/den of at most 9 coefficients per list, trimmed to floats, and
// the sampling period T > 0 as a float.
struct DiscretizationInputs {
  rt::PyValue num;
  rt::PyValue den;
  rt::PyValue T;
};
rt::Result<DiscretizationInputs> read_discretization_inputs(const rt::PyValue& num, const rt::PyValue& den,
                                                            const rt::PyValue& T);
// r(z)^n P(g q(z)/r(z)) for a coefficient list P in s of at most n + 1 entries.
rt::PyResult bilinear_substitution(const rt::PyValue& P, std::int64_t n, const rt::PyValue& g,
                                   const rt::PyValue& q, const rt::PyValue& r);
// The tidied dict {"numz", "denz"} with denz monic; "the discrete denominator vanishes" when
// denz is all zeros.
rt::PyResult discretize_by_substitution(const rt::PyValue& numz, const rt::PyValue& denz);

}  // namespace ob::control
