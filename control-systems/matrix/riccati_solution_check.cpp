#include "matrix/riccati_solution_check.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "matrix/ackermann.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/riccati_doubles.h"
#include "matrix/riccati_solve.h"
#include "matrix/value_access.h"
#include "numerics/routh.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

// The operands with every entry replaced by its magnitude.
RiccatiOperands magnitudes(RiccatiOperands o) {
  for (Matrix* M : {&o.A, &o.Q, &o.P})
    for (Vector& row : *M)
      for (double& x : row) x = std::fabs(x);
  for (double& x : o.B) x = std::fabs(x);
  return o;
}

// riccati_residual_is_small at the solution's P, the operands read from the values.
rt::Result<bool> residual_is_small(const PyValue& A, const PyValue& B, const PyValue& Q, const PyValue& R,
                                   const RiccatiSolution& solution, RiccatiForm form) {
  OB_TRY(RiccatiOperands o, read_riccati_operands(A, B, Q, R));
  OB_TRY(Matrix P, float_matrix(solution.P));
  for (std::size_t i = 0; i < o.n; ++i)
    for (std::size_t j = 0; j < o.n; ++j) o.P[i][j] = P[i][j];
  return riccati_residual_is_small(o, form);
}

// det(sI - (A - B K)) in exact fractions of the float entries, highest power first.
PyResult exact_closed_loop_polynomial(const PyValue& A, const PyValue& B, const PyValue& K) {
  OB_TRY(PyValue exact_A, to_fraction_matrix(A));
  OB_TRY(PyValue exact_B, to_fraction_matrix(B));
  OB_TRY(PyValue exact_K, to_fraction_matrix(K));
  OB_TRY(PyValue Acl, closed_loop_matrix(exact_A, exact_B, exact_K));
  return char_poly_coefficients(Acl);
}

// Whether every root of the exact polynomial p lies in the open left half-plane, by the Routh
// test, which has no tolerance. It reads its coefficients as floats, so they are first divided
// by the largest of them: none can then overflow, and each is only rounded relatively.
rt::Result<bool> is_hurwitz_polynomial(const ValueList& p) {
  ValueList sizes;
  for (const PyValue& c : p) {
    OB_TRY(PyValue size, rt::builtin_abs(c));
    sizes.push_back(std::move(size));
  }
  OB_TRY(PyValue largest, max_of(std::move(sizes)));
  ValueList scaled;
  for (const PyValue& c : p) {
    OB_TRY(PyValue x, rt::value_truediv(c, largest));
    scaled.push_back(std::move(x));
  }
  OB_TRY(PyValue stable, routh_stable(rt::make_list(std::move(scaled))));
  return rt::value_truthy(stable);
}

// The exact product of two polynomials, highest power first.
rt::Result<ValueList> exact_product(const ValueList& p, const ValueList& q) {
  ValueList out(p.size() + q.size() - 1, int_value(0));
  for (std::size_t i = 0; i < p.size(); ++i)
    for (std::size_t j = 0; j < q.size(); ++j) {
      OB_TRY(PyValue term, rt::value_mul(p[i], q[j]));
      OB_TRY(out[i + j], rt::value_add(out[i + j], term));
    }
  return out;
}

// (1 - s)^n p((1 + s) / (1 - s)): the map z = (1 + s) / (1 - s) takes the open unit disc onto
// the open left half-plane, and a root of p at z = -1 to a missing leading power.
rt::Result<ValueList> bilinear_image(const ValueList& p) {
  const std::size_t n = p.size() - 1;
  const ValueList one_plus_s{int_value(1), int_value(1)};
  const ValueList one_minus_s{int_value(-1), int_value(1)};
  ValueList q(n + 1, int_value(0));
  for (std::size_t k = 0; k <= n; ++k) {
    ValueList term{int_value(1)};
    for (std::size_t m = 0; m < n - k; ++m) {
      OB_TRY(term, exact_product(term, one_plus_s));
    }
    for (std::size_t m = 0; m < k; ++m) {
      OB_TRY(term, exact_product(term, one_minus_s));
    }
    for (std::size_t j = 0; j <= n; ++j) {
      OB_TRY(PyValue part, rt::value_mul(p[k], term[j]));
      OB_TRY(q[j], rt::value_add(q[j], part));
    }
  }
  return q;
}

// Whether every root of the exact polynomial p lies inside the unit circle.
rt::Result<bool> is_schur_polynomial(const ValueList& p) {
  OB_TRY(ValueList q, bilinear_image(p));
  if (is_zero(q[0])) return false;
  return is_hurwitz_polynomial(q);
}

using StabilityTest = rt::Result<bool> (*)(const ValueList& p);

rt::Status check_solution(const PyValue& A, const PyValue& B, const PyValue& Q, const PyValue& R,
                          const RiccatiSolution& solution, RiccatiForm form, StabilityTest is_stable) {
  OB_TRY(bool small, residual_is_small(A, B, Q, R, solution, form));
  if (!small) return riccati_unsolved("the residual is too large");
  OB_TRY(PyValue p, exact_closed_loop_polynomial(A, B, solution.K));
  OB_TRY(bool stable, is_stable(p.as_list()));
  if (!stable) return riccati_unsolved("the closed loop is not stable");
  return rt::Ok{};
}

}  // namespace

bool riccati_residual_is_small(const RiccatiOperands& o, RiccatiForm form) {
  const double divisor = quadratic_divisor(o, form);
  bool finite = std::isfinite(divisor);
  for (const Term& t : riccati_terms(o, divisor, form))
    for (const Vector& row : t.value)
      for (double x : row) finite = finite && std::isfinite(x);
  double size = 0.0;
  for (const Term& t : riccati_terms(magnitudes(o), divisor, form)) size += largest_entry(t.value);
  return finite && largest_entry(riccati_residual(o, form)) <= kRiccatiResidualTolerance * size;
}

rt::Status check_care_solution(const PyValue& A, const PyValue& B, const PyValue& Q, const PyValue& R,
                               const RiccatiSolution& solution) {
  return check_solution(A, B, Q, R, solution, RiccatiForm::Continuous, is_hurwitz_polynomial);
}

rt::Status check_dare_solution(const PyValue& A, const PyValue& B, const PyValue& Q, const PyValue& R,
                               const RiccatiSolution& solution) {
  return check_solution(A, B, Q, R, solution, RiccatiForm::Discrete, is_schur_polynomial);
}

}  // namespace ob::control
