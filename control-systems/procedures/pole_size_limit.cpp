#include "procedures/pole_size_limit.h"

#include <mpfr.h>

#include <vector>

#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/runtime_values.h"
#include "numerics/certified_roots.h"
#include "numerics/root_modulus_bound.h"
#include "numerics/roots_in_disk.h"
#include "numerics/shown_roots.h"
#include "runtime/fraction.h"

namespace ob::control {
namespace {

enum class Place { kWithin, kBeyond, kUndecided };

// Where the modulus of a certified root lies against limit / T, from its box's bounds, each
// product rounded outwards.
Place place_of(const CertifiedRoot& root, double T, double limit) {
  const ModulusBounds bounds = modulus_bounds(root);
  const auto scaled = [&](const rt::Mpf& bound, mpfr_rnd_t rounding) {
    rt::Mpf product(mpfr_get_prec(bound.get()) + 64);
    mpfr_mul_d(product.get(), bound.get(), T, rounding);
    return mpfr_cmp_d(product.get(), limit);
  };
  if (scaled(bounds.upper, MPFR_RNDU) <= 0) return Place::kWithin;
  if (scaled(bounds.lower, MPFR_RNDD) > 0) return Place::kBeyond;
  return Place::kUndecided;
}

// Whether every root of den, counted exactly, has a modulus of at most limit / T: each
// square-free factor's certified roots decide, and where one lies within their rounding of the
// circle (a pole exactly on it among them) the factor's exact test does.
rt::Result<bool> certified_poles_within(const PyValue& den, double T, double limit) {
  OB_TRY(const ExactPolynomial p, exact_polynomial(den));
  // The roots at the origin are within any limit.
  OB_TRY(const PolynomialRoots roots, certified_roots(p));
  for (const FactorRoots& factor : roots.factors) {
    bool undecided = false;
    for (const CertifiedRoot& root : factor.roots) {
      const Place place = place_of(root, T, limit);
      if (place == Place::kBeyond) return false;
      undecided = undecided || place == Place::kUndecided;
    }
    if (!undecided) continue;
    const rt::Rational radius = rt::Rational(limit) / rt::Rational(T);
    OB_TRY(bool within, roots_within_closed_disk(factor.q, radius));
    if (!within) return false;
  }
  return true;
}

}  // namespace

using namespace formula;

rt::Status require_pole_size_within(const PyValue& den, const PyValue& span, double limit,
                                    std::string_view message) {
  if (root_moduli_proven_within(doubles_of(den), span.as_float(), limit)) return rt::Ok{};
  OB_TRY(bool within, certified_poles_within(den, span.as_float(), limit));
  return require(within, message);
}

}  // namespace ob::control
