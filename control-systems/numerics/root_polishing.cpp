#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "framework/runtime_values.h"
#include "numerics/coefficients.h"
#include "numerics/roots.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/number_builtins.h"
#include "runtime/power.h"

namespace ob::control {
namespace {

constexpr int kMaxCentreSteps = 60;

// How far a derivative of the polynomial may miss zero at a confirmed multiple root, relative
// to the bound of its Horner terms at the centre. Rounding of the coefficients and of the
// evaluation stays below (2 * degree + 1) unit roundoffs of that bound; two distinct roots at
// distance d leave about d * d / 4, so a looser tolerance merges roots that the coefficients
// hold apart (1 and 1.00005 leave 6e-10 of a bound of 4).
constexpr double kMultipleRootResidual = 1e-14;

// max(1.0, abs(z)): the floor-one scale of relative tolerances.
PyResult scale_of(const PyValue& z) {
  OB_TRY(PyValue size, rt::builtin_abs(z));
  return max_of(float_value(1.0), size);
}

// The indices after k, not yet taken, whose estimates lie within 1e-4 * max(1, |estimates[k]|)
// of estimates[k], with k first.
rt::Result<std::vector<std::size_t>> cluster_at(const ValueList& estimates, const std::vector<bool>& done,
                                                std::size_t k) {
  std::vector<std::size_t> cluster{k};
  OB_TRY(PyValue scale, scale_of(estimates[k]));
  OB_TRY(PyValue radius, rt::value_mul(float_value(1e-4), scale));
  for (std::size_t j = k + 1; j < estimates.size(); ++j) {
    if (done[j]) continue;
    OB_TRY(PyValue difference, rt::value_sub(estimates[j], estimates[k]));
    OB_TRY(PyValue distance, rt::builtin_abs(difference));
    OB_TRY(bool near, rt::value_le(distance, radius));
    if (near) cluster.push_back(j);
  }
  return cluster;
}

// The cluster's mean, refined by Newton's method on d (at which an m-fold root is simple),
// with dd the derivative of d.
PyResult refined_centre(const ValueList& estimates, const std::vector<std::size_t>& cluster, const PyValue& d,
                        const PyValue& dd) {
  PyValue total = int_value(0);
  for (std::size_t index : cluster) {
    OB_TRY(total, rt::value_add(total, estimates[index]));
  }
  OB_TRY(PyValue z0, rt::value_truediv(total, int_value(static_cast<std::int64_t>(cluster.size()))));
  for (int step_count = 0; step_count < kMaxCentreSteps; ++step_count) {
    OB_TRY(std::optional<PyValue> step, coef_newton_step(d, dd, z0));
    if (!step) break;
    OB_TRY(z0, rt::value_sub(z0, *step));
    OB_TRY(PyValue step_size, rt::builtin_abs(*step));
    OB_TRY(PyValue scale, scale_of(z0));
    OB_TRY(PyValue limit, rt::value_mul(float_value(1e-16), scale));
    OB_TRY(bool settled, rt::value_le(step_size, limit));
    if (settled) break;
  }
  return z0;
}

// The sum of abs(q[i]) * M ** (len(q) - 1 - i): what bounds the terms of q's Horner scheme at
// a point of modulus M, and so the rounding of its value there.
PyResult horner_bound(const ValueList& q, const PyValue& M) {
  PyValue bound = int_value(0);
  const std::int64_t top = static_cast<std::int64_t>(q.size()) - 1;
  for (std::size_t i = 0; i < q.size(); ++i) {
    OB_TRY(PyValue size, rt::builtin_abs(q[i]));
    OB_TRY(PyValue power, rt::value_pow(M, int_value(top - static_cast<std::int64_t>(i))));
    OB_TRY(PyValue term, rt::value_mul(size, power));
    OB_TRY(bound, rt::value_add(bound, term));
  }
  return bound;
}

// Whether a and its derivatives of orders 0 .. mult - 2 all vanish at z0 within the tolerance,
// which grows with the order: z0 is then a root of multiplicity mult.
rt::Result<bool> confirms_multiplicity(const PyValue& a, const PyValue& z0, std::size_t mult) {
  bool ok = true;
  PyValue q = a;
  for (std::size_t t = 0; t + 1 < mult; ++t) {
    // The modulus of the centre itself: with a floor of 1 the leading term would swamp the
    // bound near the origin, and any two roots below 1e-4 would pass as one.
    OB_TRY(PyValue M, rt::builtin_abs(z0));
    OB_TRY(ValueList entries, rt::value_to_list(q));
    OB_TRY(PyValue bound, horner_bound(entries, M));
    OB_TRY(PyValue floor_bound, max_of(bound, float_value(1e-300)));
    OB_TRY(PyValue tolerance, rt::value_mul(float_value(kMultipleRootResidual), floor_bound));
    OB_TRY(PyValue allowed, rt::value_mul(tolerance, int_value(static_cast<std::int64_t>(t) + 1)));
    OB_TRY(PyValue value, coef_eval(q, z0));
    OB_TRY(PyValue residual, rt::builtin_abs(value));
    OB_TRY(bool missed, rt::value_lt(allowed, residual));
    if (missed) ok = false;
    OB_TRY(q, coef_derivative(q));
  }
  return ok;
}

// The cluster's entries of the result: mult copies of the refined centre when confirmed,
// otherwise the members' own estimates in cluster order.
rt::Status append_cluster(const PyValue& a, const ValueList& estimates,
                          const std::vector<std::size_t>& cluster, ValueList& result) {
  PyValue d = a;
  for (std::size_t order = 1; order < cluster.size(); ++order) {
    OB_TRY(d, coef_derivative(d));
  }
  OB_TRY(PyValue dd, coef_derivative(d));
  OB_TRY(PyValue z0, refined_centre(estimates, cluster, d, dd));
  OB_TRY(bool ok, confirms_multiplicity(a, z0, cluster.size()));
  for (std::size_t index : cluster) result.push_back(ok ? z0 : estimates[index]);
  return rt::Ok{};
}

}  // namespace

PyResult coef_polish(const PyValue& a, const PyValue& estimates) {
  OB_TRY(ValueList points, rt::value_to_list(estimates));
  std::vector<bool> done(points.size(), false);
  ValueList result;
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (done[k]) continue;
    OB_TRY(std::vector<std::size_t> cluster, cluster_at(points, done, k));
    for (std::size_t index : cluster) done[index] = true;
    if (cluster.size() == 1) {
      result.push_back(points[k]);
      continue;
    }
    OB_CHECK(append_cluster(a, points, cluster, result));
  }
  return rt::make_list(std::move(result));
}

}  // namespace ob::control
