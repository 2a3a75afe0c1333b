#include "matrix/matrix_exponential.h"

#include <arb.h>
#include <arb_poly.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "matrix/dyadic_characteristic.h"
#include "numerics/arb_handles.h"
#include "numerics/exponential_ring.h"
#include "numerics/shown_balls.h"

namespace ob::control {
namespace {

constexpr const char* kTransitionNotCertified =
    "the state-transition matrix could not be certified for this A and t";
constexpr const char* kResponseNotCertified = "the state response could not be certified for these inputs";
// Enough for the exact product of three doubles (53 bits each).
constexpr slong kExactProductBits = 3 * 53;

// A t exactly, row by row: each entry a product of two doubles.
ArbVector exact_product(const SquareMatrix& A, double t) {
  ArbVector M(static_cast<slong>(A.entries.size()));
  Arb scale;
  arb_set_d(scale.get(), t);
  for (slong i = 0; i < M.size(); ++i) {
    arb_set_d(M[i], A.entries[static_cast<std::size_t>(i)]);
    arb_mul(M[i], M[i], scale.get(), kExactProductBits);
  }
  return M;
}

// The ring of the functions of M: its characteristic polynomial in y = x - c about the
// eigenvalues' mean c (a double), and M - c.
struct CentredMatrix {
  double centre = 0.0;
  ArbVector modulus{0};  // D(c + y) but its leading 1
  ArbVector shifted{0};  // M - c, row by row
};

CentredMatrix centred_matrix(const ArbVector& M, const ArbVector& characteristic, slong n, slong bits) {
  CentredMatrix out;
  Arb centre;
  arb_div_si(centre.get(), characteristic[n - 1], -n, 64);
  out.centre = arf_get_d(arb_midref(centre.get()), ARF_RND_NEAR);
  arb_set_d(centre.get(), out.centre);
  ArbVector shifted_polynomial = characteristic;
  _arb_poly_taylor_shift(shifted_polynomial.get(), centre.get(), n + 1, bits);
  out.modulus = ArbVector(n);
  _arb_vec_set(out.modulus.get(), shifted_polynomial.get(), n);
  out.shifted = M;
  for (slong i = 0; i < n; ++i) arb_sub(out.shifted[i * n + i], out.shifted[i * n + i], centre.get(), bits);
  return out;
}

// out = Y v for Y n x n row by row; out is not v.
void multiply(const ArbVector& Y, arb_srcptr v, arb_ptr out, slong n, slong bits) {
  for (slong i = 0; i < n; ++i) arb_dot(out + i, nullptr, 0, Y[i * n], 1, v, 1, n, bits);
}

// sum over i of Y^i c_i for vectors c_0 ... c_(n-1), n entries each in one list, by Horner's
// scheme.
ArbVector polynomial_times_vectors(const ArbVector& Y, const ArbVector& c, slong n, slong bits) {
  ArbVector sum(n), product(n);
  _arb_vec_set(sum.get(), c[(n - 1) * n], n);
  for (slong i = n - 1; i-- > 0;) {
    multiply(Y, sum.get(), product.get(), n, bits);
    _arb_vec_add(sum.get(), product.get(), c[i * n], n, bits);
  }
  return sum;
}

// The pass at one precision of a result that is a function of the ring's e^x and phi1.
template <class Finish>
ArbVector pass_at(const ArbVector& M, const ArbVector& characteristic, slong n, slong bits,
                  const Finish& finish) {
  const CentredMatrix centred = centred_matrix(M, characteristic, n, bits);
  Ring ring(centred.modulus, bits);
  const ExponentialFunctions f = exponential_functions(ring, centred.centre, false);
  return finish(centred.shifted, f, bits);
}

// The pass run at the first precision and again at higher ones until its entries are shown;
// the refusal where the most bits do not decide them.
template <class Finish>
rt::Result<std::vector<double>> certified(const SquareMatrix& A, double t, const char* refusal,
                                          const Finish& finish) {
  const slong n = static_cast<slong>(A.n);
  const ArbVector M = exact_product(A, t);
  const ArbVector characteristic = dyadic_characteristic_polynomial(M, n);
  const RingPlan plan = [&] {
    const CentredMatrix estimate = centred_matrix(M, characteristic, n, 53);
    return ring_plan(estimate.modulus, estimate.centre);
  }();
  if (plan.first_bits == 0) return rt::PyError::value(refusal);
  OB_TRY(
      std::optional<std::vector<std::vector<double>>> shown,
      shown_by_passes(plan.first_bits, [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
        OB_CHECK(charge_ring_pass(plan, bits));
        std::vector<BallGroup> groups;
        groups.push_back(BallGroup{pass_at(M, characteristic, n, bits, finish), kMatrixZeroTolerance});
        return std::optional(std::move(groups));
      }));
  if (!shown) return rt::PyError::value(refusal);
  return std::move(shown->front());
}

}  // namespace

rt::Result<std::vector<double>> shown_transition_matrix(const SquareMatrix& A, double t) {
  const slong n = static_cast<slong>(A.n);
  return certified(A, t, kTransitionNotCertified,
                   [n](const ArbVector& Y, const ExponentialFunctions& f, slong bits) {
                     // Column j of e^M is the sum over i of Y^i e_j times e^x's coefficient i.
                     ArbVector Phi(n * n), coefficients(n * n);
                     for (slong j = 0; j < n; ++j) {
                       _arb_vec_zero(coefficients.get(), coefficients.size());
                       for (slong i = 0; i < n; ++i) arb_set(coefficients[i * n + j], f.exp[i]);
                       ArbVector column = polynomial_times_vectors(Y, coefficients, n, bits);
                       for (slong i = 0; i < n; ++i) arb_swap(Phi[i * n + j], column[i]);
                     }
                     return Phi;
                   });
}

rt::Result<std::vector<double>> shown_state_response(const SquareMatrix& A, const std::vector<double>& b,
                                                     const std::vector<double>& x0, double u, double t) {
  const slong n = static_cast<slong>(A.n);
  // x0 and t b u, exactly.
  ArbVector initial(n), input(n);
  Arb factor;
  for (slong k = 0; k < n; ++k) {
    const std::size_t index = static_cast<std::size_t>(k);
    arb_set_d(initial[k], x0[index]);
    arb_set_d(input[k], b[index]);
    for (double d : {u, t}) {
      arb_set_d(factor.get(), d);
      arb_mul(input[k], input[k], factor.get(), kExactProductBits);
    }
  }
  return certified(A, t, kResponseNotCertified,
                   [&](const ArbVector& Y, const ExponentialFunctions& f, slong bits) {
                     // The vector multiplying Y^i: e^x's coefficient i times x0 and phi1's times
                     // t b u.
                     ArbVector coefficients(n * n);
                     for (slong i = 0; i < n; ++i) {
                       _arb_vec_scalar_mul(coefficients[i * n], initial.get(), n, f.exp[i], bits);
                       _arb_vec_scalar_addmul(coefficients[i * n], input.get(), n, f.phi1[i], bits);
                     }
                     return polynomial_times_vectors(Y, coefficients, n, bits);
                   });
}

}  // namespace ob::control
