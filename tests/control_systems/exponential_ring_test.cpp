// The ring's e^x, phi1 and phi2 modulo a polynomial D with distinct real roots r_j, against an
// independent reference: a function f modulo D is the polynomial of degree below deg D that takes
// f(c + r_j) at each r_j, here interpolated from Arb's own exponential at 1024 bits. Every
// coefficient the ring forms at a working precision of 64 or 128 bits must hold it. A halving
// fewer than the series' bound assumes leaves errors hundreds of times the radius.

#include "numerics/exponential_ring.h"

#include <arb_poly.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace ob::control {
namespace exponential_ring_test {

constexpr slong kReferenceBits = 1024;

struct RingCase {
  std::vector<double> roots;  // of D(c + y), in y: dyadic, so D's coefficients are exact
  double centre;
};

// f(c + r) at kReferenceBits: e^x, phi1 = (e^x - 1) / x, phi2 = (e^x - 1 - x) / x^2.
Arb function_at(int which, double c, double r) {
  Arb x, e, out;
  arb_set_d(x.get(), c);
  arb_set_d(e.get(), r);
  arb_add(x.get(), x.get(), e.get(), kReferenceBits);
  arb_exp(e.get(), x.get(), kReferenceBits);
  if (which == 0) return e;
  arb_sub_ui(out.get(), e.get(), 1, kReferenceBits);
  if (which == 2) arb_sub(out.get(), out.get(), x.get(), kReferenceBits);
  for (int k = 0; k < which; ++k) arb_div(out.get(), out.get(), x.get(), kReferenceBits);
  return out;
}

// f modulo D, lowest power of y first.
ArbVector reference(int which, const RingCase& c) {
  const slong n = static_cast<slong>(c.roots.size());
  ArbVector xs(n), ys(n), out(n);
  for (slong j = 0; j < n; ++j) {
    arb_set_d(xs[j], c.roots[static_cast<std::size_t>(j)]);
    arb_set(ys[j], function_at(which, c.centre, c.roots[static_cast<std::size_t>(j)]).get());
  }
  _arb_poly_interpolate_newton(out.get(), xs.get(), ys.get(), n, kReferenceBits);
  return out;
}

// D(c + y) but its leading 1, lowest power first.
ArbVector modulus_of(const RingCase& c) {
  const slong n = static_cast<slong>(c.roots.size());
  ArbVector roots(n), product(n + 1);
  for (slong j = 0; j < n; ++j) arb_set_d(roots[j], c.roots[static_cast<std::size_t>(j)]);
  _arb_poly_product_roots(product.get(), roots.get(), n, kReferenceBits);
  ArbVector low(n);
  _arb_vec_set(low.get(), product.get(), n);
  return low;
}

const std::vector<RingCase>& ring_cases() {
  static const std::vector<RingCase> cases = {
      {{-0.5}, 0.75},
      {{-1.0, 1.0}, 0.0},
      {{-2.0, 0.5, 1.5}, -3.0},
      {{-6.0, -1.0, 2.5, 4.5}, 1.25},
      // A reach of about 40: six halvings, and a series that must run long before them.
      {{-20.0, -3.0, 0.125, 17.0}, -8.0},
      // A centre far beyond the spread: the series' reach is the centre's.
      {{-0.001953125, 0.0009765625, 0.001953125}, 30.0},
      {{-0.001953125, -0.0009765625, 0.0009765625, 0.001953125}, 30.0},
      {{-0.00390625, -0.001953125, 0.0, 0.0009765625, 0.001953125}, -35.5},
  };
  return cases;
}

// Every coefficient of e^x, phi1 and phi2 holds the reference; `series_terms` as the ring takes it.
void expect_references_held(slong bits, std::optional<unsigned long> series_terms) {
  for (const RingCase& c : ring_cases()) {
    const ArbVector low = modulus_of(c);
    Ring ring(low, bits);
    const ExponentialFunctions f = exponential_functions(ring, c.centre, true, series_terms);
    const ArbVector* formed[] = {&f.exp, &f.phi1, &f.phi2};
    for (int which = 0; which < 3; ++which) {
      const ArbVector want = reference(which, c);
      for (slong i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(arb_contains(formed[which]->get() + i, want[i]))
            << "function " << which << " coefficient " << i << " at " << bits << " bits, "
            << series_terms.value_or(0) << " terms (0: all), centre " << c.centre << ", " << c.roots.size()
            << " roots";
      }
    }
  }
}

TEST(ExponentialRing, EveryCoefficientHoldsTheInterpolatedReference) {
  for (const slong bits : {64, 128}) expect_references_held(bits, std::nullopt);
}

// Run to its end, the series leaves a tail far below the rounding, so no enclosure above can tell
// whether the tail's bound is in the radii at all. Cut short, the tail is most of the error: each
// ball must still hold the reference, the doublings carrying the tail's bound on.
TEST(ExponentialRing, ASeriesCutShortCarriesItsTailInTheRadii) {
  for (const unsigned long terms : {1UL, 2UL, 3UL, 5UL, 8UL}) expect_references_held(128, terms);
}

}  // namespace exponential_ring_test
}  // namespace ob::control
