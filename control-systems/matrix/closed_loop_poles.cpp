#include "matrix/closed_loop_poles.h"

#include "matrix/ackermann.h"
#include "matrix/dyadic_characteristic.h"
#include "matrix/exact_spectrum.h"
#include "matrix/matrix_ops.h"

namespace ob::control {

rt::PyResult closed_loop_poles(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& K) {
  OB_TRY(rt::PyValue exact_A, to_fraction_matrix(A));
  OB_TRY(rt::PyValue exact_B, to_fraction_matrix(B));
  OB_TRY(rt::PyValue exact_K, to_fraction_matrix(K));
  OB_TRY(rt::PyValue Acl, closed_loop_matrix(exact_A, exact_B, exact_K));
  return matrix_eigenvalues(Acl);
}

namespace {

// A double as an exact ball.
Arb exact_ball(double x) {
  Arb out;
  arb_set_d(out.get(), x);
  return out;
}

// The order of the root at 0 of R a(z) z^n a(1/z) + z sum_jl Q_jl (z^(n-1) n_j(1/z)) n_l(z), from
// its coefficients of z^0 .. z^n in exact arithmetic: the number of the discrete loop's poles at 0,
// at most n.
slong zero_pole_count(const RiccatiOperands& o, const ArbVector& a, const std::vector<ArbVector>& n_i) {
  const auto n = static_cast<slong>(o.n);
  const Arb R = exact_ball(o.R);
  Arb coefficient, term;
  for (slong k = 0; k <= n; ++k) {
    arb_zero(coefficient.get());
    for (slong i = 0; i <= k; ++i) {
      arb_mul(term.get(), a[i], a[n - (k - i)], ARF_PREC_EXACT);
      arb_addmul(coefficient.get(), term.get(), R.get(), ARF_PREC_EXACT);
    }
    for (std::size_t j = 0; j < o.n; ++j)
      for (std::size_t l = 0; l < o.n; ++l) {
        // The term's coefficient of z^k: that of z^(k - 1) in (z^(n-1) n_j(1/z)) n_l(z).
        if (o.Q[j][l] == 0.0) continue;
        const Arb q = exact_ball(o.Q[j][l]);
        for (slong i = 0; i + 1 <= k; ++i) {
          arb_mul(term.get(), n_i[j][n - 1 - i], n_i[l][k - 1 - i], ARF_PREC_EXACT);
          arb_addmul(coefficient.get(), term.get(), q.get(), ARF_PREC_EXACT);
        }
      }
    if (!arb_is_zero(coefficient.get())) return k;
  }
  return n;
}

}  // namespace

ClosedLoopFamily::ClosedLoopFamily(const RiccatiOperands& o, RiccatiForm form)
    : n_(static_cast<slong>(o.n)), a_(n_ + 1) {
  const auto n = o.n;
  ArbVector A(n_ * n_);
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t k = 0; k < n; ++k) arb_set_d(A[static_cast<slong>(j * n + k)], o.A[j][k]);
  a_ = dyadic_characteristic_polynomial(A, n_);
  // A - B e_i^T: column i less B, exactly.
  for (std::size_t i = 0; i < n; ++i) {
    ArbVector M = A;
    for (std::size_t j = 0; j < n; ++j) {
      arb_ptr entry = M[static_cast<slong>(j * n + i)];
      arb_sub(entry, entry, exact_ball(o.B[j]).get(), ARF_PREC_EXACT);
    }
    ArbVector n_i = dyadic_characteristic_polynomial(M, n_);
    for (slong k = 0; k <= n_; ++k) arb_sub(n_i[k], n_i[k], a_[k], ARF_PREC_EXACT);
    n_i_.push_back(std::move(n_i));
  }
  if (form == RiccatiForm::Discrete) zero_poles_ = zero_pole_count(o, a_, n_i_);
}

ArbVector ClosedLoopFamily::coefficients(const ArbMatrix& K, slong prec) const {
  ArbVector c = a_;
  for (slong i = 0; i < n_; ++i)
    for (slong k = 0; k <= n_; ++k) arb_addmul(c[k], K.at(i, 0), n_i_[static_cast<std::size_t>(i)][k], prec);
  // Proven 0 by the identity above; K's balls hold the exact gain, so these balls hold 0 too.
  for (slong k = 0; k < zero_poles_; ++k) arb_zero(c[k]);
  return c;
}

}  // namespace ob::control
