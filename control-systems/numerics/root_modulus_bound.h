#pragma once
// A proven upper bound of the largest root modulus of a polynomial, cheap beside a root search:
// Fujiwara's bound, 2 max(|a_1|, |a_2|^(1/2), ..., |a_n / 2|^(1/n)) of the monic a, which is at
// most 2n times the largest modulus, and the same bound of the polynomial whose roots are the
// 2^s-th powers of the roots (s root-squaring steps), whose 2^s-th root is within (2n)^(2^-s) of
// it. The steps run on Arb's balls, so every rounding is inside the bound.

#include <vector>

namespace ob::control {

// An upper bound of every root's modulus of the polynomial with these coefficients (highest power
// first, the first non-zero), squaring the roots until the bound is at most `wanted` or a few
// steps have run; +infinity where no finite bound was proven (a coefficient not finite, a bound
// beyond the double range).
double root_modulus_bound(const std::vector<double>& coefficients, double wanted);

// Whether every root's modulus times T is proven to be at most `limit` by that bound (the
// product's rounding covered). False says nothing: the roots themselves must decide.
bool root_moduli_proven_within(const std::vector<double>& coefficients, double T, double limit);

}  // namespace ob::control
