#pragma once
// The poles of a single-input state-feedback loop: of a gain given as numbers, and of every gain
// in the balls a Riccati proof encloses.

#include <vector>

#include "matrix/riccati_doubles.h"
#include "numerics/arb_handles.h"
#include "runtime/value.h"

namespace ob::control {

// The eigenvalues of A - B K (matrix_eigenvalues), the closed loop formed exactly from the
// values given (the doubles of a gain are exact rationals), so each pole is shown to every
// digit as an eigenvalue of the closed loop of exactly that gain.
rt::PyResult closed_loop_poles(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& K);

// The characteristic polynomial of a regulator's closed loop A - B K as an affine function of its
// gain: det(z I - A + B K) = a(z) + sum_i K_i n_i(z), a the characteristic polynomial of A and n_i
// that of A - B e_i^T less a (n(z) = adj(z I - A) B), all exact. An exact 0 in K drops its n_i.
// The discrete loop's poles at exactly 0, which K's balls would only ever put near 0, are counted
// exactly: by the return-difference identity of the discrete equation,
//   s chi(z) z^n chi(1/z) = R a(z) z^n a(1/z) + z (z^(n-1) n(1/z))^T Q n(z),   s = R + B^T P B > 0,
// and z^n chi(1/z) is 1 at 0, so the order of the right side's root at 0, a polynomial of the
// inputs alone, is the number of the closed loop's poles at 0 (some where A is singular). The
// continuous loop of a stabilising gain has none.
class ClosedLoopFamily {
 public:
  ClosedLoopFamily(const RiccatiOperands& o, RiccatiForm form);

  // The coefficients, lowest power first, the leading 1 included, for every gain in the balls K
  // (a column of n); the first as many as the loop has poles at 0 exact zeros.
  ArbVector coefficients(const ArbMatrix& K, slong prec) const;

 private:
  slong n_;
  ArbVector a_;
  std::vector<ArbVector> n_i_;
  slong zero_poles_ = 0;
};

}  // namespace ob::control
