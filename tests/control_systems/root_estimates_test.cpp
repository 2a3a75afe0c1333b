// Where the certified search starts: real roots' estimates polished in double-doubles to far
// beyond a double (inside and outside the unit circle, of either sign, over ten decades), so that
// the sign test's intervals can be as narrow as its precision tells; a pair near the axis is not
// taken for two real roots.

#include "numerics/root_estimates.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "numerics/exact_polynomial.h"
#include "runtime/mpf.h"

namespace ob::control {
namespace {

// p scaled by its coefficients' denominators, an integer polynomial of the same roots.
FmpzPoly integer_of(const ExactPolynomial& p) {
  FmpzPoly q;
  fmpq_poly_get_numerator(q.get(), p.get());
  return q;
}

// The integer polynomial prod (s - r) of the rational roots, scaled.
FmpzPoly with_roots(const std::vector<const char*>& roots) {
  ExactPolynomial p{1};
  for (const char* text : roots) {
    rt::Rational r(text);
    r.canonicalize();
    p = p * ExactPolynomial{-r, 1};
  }
  return integer_of(p);
}

// The binary exponent of the smallest |x - r| / |r| over the roots (-infinity where x is one).
double log2_relative_gap(const arf_struct* x, const std::vector<const char*>& roots) {
  double nearest = HUGE_VAL;
  for (const char* text : roots) {
    rt::Rational r(text);
    r.canonicalize();
    rt::Mpf gap(512), root(512);
    mpfr_set_q(root.get(), r.get_mpq_t(), MPFR_RNDN);
    arf_get_mpfr(gap.get(), x, MPFR_RNDN);
    mpfr_sub(gap.get(), gap.get(), root.get(), MPFR_RNDN);
    if (mpfr_zero_p(gap.get())) return -HUGE_VAL;
    mpfr_div(gap.get(), gap.get(), root.get(), MPFR_RNDN);
    nearest = std::min(nearest, static_cast<double>(mpfr_get_exp(gap.get())));
  }
  return nearest;
}

TEST(RootEstimates, RealRootsArePolishedFarBeyondADouble) {
  const std::vector<std::vector<const char*>> cases = {
      {"-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8"},
      {"1/1000", "3/7", "-50", "20000", "-2/3"},
      {"-15/2", "-13/2", "-11/2", "-9/2", "-7/2", "-5/2", "-3/2"},
      {"1/3", "-1/3", "7/9", "100/7", "-31/10"},
  };
  for (const std::vector<const char*>& roots : cases) {
    const FmpzPoly q = with_roots(roots);
    const RootEstimates estimates = root_estimates(q.get());
    ASSERT_TRUE(estimates.real) << roots[0];
    ASSERT_EQ(estimates.polished.size(), roots.size());
    for (const PolishedRoot& root : estimates.polished) {
      EXPECT_LT(log2_relative_gap(root.x.get(), roots), -90) << roots[0];
      EXPECT_LT(root.last_step, 0x1p-40) << roots[0];
    }
  }
}

TEST(RootEstimates, APairNearTheAxisIsNotPolishedAsReal) {
  // (s^2 + 2 s + 1 + 1e-6) (s + 3): the pair -1 +- 1e-3 i lies well apart from the axis.
  const rt::Rational e(1, 1000000);
  const ExactPolynomial p{3 * (1 + e), 7 + e, 5, 1};
  const RootEstimates estimates = root_estimates(integer_of(p).get());
  EXPECT_FALSE(estimates.real);
  EXPECT_TRUE(estimates.polished.empty());
}

}  // namespace
}  // namespace ob::control
