#pragma once
// Closed forms the figure tests hold drawn curves against, each evaluated on its own.

#include <vector>

namespace ob::figures::test {

// The unit step response of K wn^2 / (s^2 + 2 zeta wn s + wn^2) at t, for 0 <= zeta, with K = 1.
double second_order_step(double zeta, double wn, double t);
// 1 minus that step response for 0 <= zeta < 1, written without the cancellation of 1 - y: its
// own digits however small it is.
double second_order_step_error(double zeta, double wn, double t);

// The unit step response of 1 / (a s^2 + b s + c) at t, from the residues at its two poles; not a
// number where the poles meet or a or c is 0.
double quadratic_step(const std::vector<double>& den, double t);

// y[k] of b0 / (a0 z^n + a1 z^(n-1) + ... + an) for a unit step from sample 0, at rest before it:
// the recursion itself, a rational function of the coefficients.
double discrete_step(double b0, const std::vector<double>& a, int k);

}  // namespace ob::figures::test
