// The exact splitting of repeated roots and the certified roots of each square-free factor: roots
// spread over fourteen decades and complex pairs, each to 2^-64 of its size; roots 1e-40 apart
// and six roots within 1e-100 of -1, closer than that, counted as one cluster each; a pair close
// to the axis beside a real root not taken for real; the roots on a line counted exactly; an exact
// polynomial's value at a real or complex point, exactly.

#include "numerics/certified_roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "numerics/exact_polynomial.h"
#include "numerics/real_root_ball.h"
#include "numerics/roots_on_line.h"
#include "numerics/squarefree_factors.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

// The polynomial prod (s - r) of the given rational roots, ascending powers.
RationalPolynomial with_roots(const std::vector<const char*>& roots) {
  RationalPolynomial p{rt::Rational(1)};
  for (const char* text : roots) {
    const rt::Rational r(text);
    RationalPolynomial next(p.size() + 1);
    for (std::size_t k = 0; k < p.size(); ++k) {
      next[k + 1] += p[k];
      next[k] -= r * p[k];
    }
    p = std::move(next);
  }
  for (rt::Rational& c : p) c.canonicalize();
  return p;
}

std::string text_of(const RationalPolynomial& p) {
  std::string text;
  for (const rt::Rational& c : p) text += (text.empty() ? "" : " ") + c.get_str();
  return text;
}

TEST(SquarefreeFactors, EachMultiplicityItsOwnFactor) {
  // (s - 1)^3 (s + 2) (s^2 + 1)^2, written out.
  RationalPolynomial p = with_roots({"1", "1", "1", "-2"});
  const RationalPolynomial square{1, 0, 2, 0, 1};  // (s^2 + 1)^2
  RationalPolynomial product(p.size() + square.size() - 1);
  for (std::size_t i = 0; i < p.size(); ++i)
    for (std::size_t j = 0; j < square.size(); ++j) product[i + j] += p[i] * square[j];
  const std::vector<SquarefreeFactor> factors = squarefree_factors(product).value();
  ASSERT_EQ(factors.size(), 3u);
  EXPECT_EQ(factors[0].multiplicity, 1);
  EXPECT_EQ(text_of(factors[0].q), "2 1");
  EXPECT_EQ(factors[1].multiplicity, 2);
  EXPECT_EQ(text_of(factors[1].q), "1 0 1");
  EXPECT_EQ(factors[2].multiplicity, 3);
  EXPECT_EQ(text_of(factors[2].q), "-1 1");
  // Square-free: one factor, whether its image modulo 2^31 - 1 or 2^61 - 1 proves it or (a
  // denominator of that prime) the full factorisation runs.
  for (const std::vector<const char*>& roots :
       {std::vector<const char*>{"3", "-1/7"}, std::vector<const char*>{"1/2147483647", "2", "2/3"},
        std::vector<const char*>{"1/2305843009213693951", "-5", "7/2"}}) {
    const std::vector<SquarefreeFactor> simple = squarefree_factors(with_roots(roots)).value();
    ASSERT_EQ(simple.size(), 1u);
    EXPECT_EQ(simple[0].multiplicity, 1);
    EXPECT_EQ(simple[0].q, with_roots(roots));
  }
}

// -log2 (|centre - expected| / |expected|): the bits in which the centre agrees with the root.
double bits_of_agreement(const CertifiedRoot& root, const char* expected) {
  rt::Mpf want(512), gap(512), im(512);
  mpfr_set_q(want.get(), rt::Rational(expected).get_mpq_t(), MPFR_RNDN);
  arf_get_mpfr(gap.get(), arb_midref(acb_realref(root.box.get())), MPFR_RNDN);
  arf_get_mpfr(im.get(), arb_midref(acb_imagref(root.box.get())), MPFR_RNDN);
  mpfr_sub(gap.get(), gap.get(), want.get(), MPFR_RNDN);
  mpfr_hypot(gap.get(), gap.get(), im.get(), MPFR_RNDN);
  mpfr_div(gap.get(), gap.get(), want.get(), MPFR_RNDN);
  if (mpfr_zero_p(gap.get())) return INFINITY;
  mpfr_abs(gap.get(), gap.get(), MPFR_RNDN);
  mpfr_log2(gap.get(), gap.get(), MPFR_RNDN);
  return -mpfr_get_d(gap.get(), MPFR_RNDN);
}

TEST(CertifiedRoots, EveryRealRootWithinItsClusterOfTheCentre) {
  // Each certified root holds exactly the given roots that agree with its centre to 2^-64.
  const std::vector<std::vector<const char*>> cases = {
      {"1", "10000000000000000000000000000000000000001/10000000000000000000000000000000000000000"},
      {"-1/10000000", "-10000000", "3/2", "-1/3"},
      {"7", "-2", "1/1024", "5/3", "-13/4", "2/3"},
  };
  for (const std::vector<const char*>& roots : cases) {
    const rt::Result<std::vector<CertifiedRoot>> found = certified_roots(with_roots(roots));
    ASSERT_TRUE(found.ok()) << roots.size();
    int counted = 0;
    for (const CertifiedRoot& c : found.value()) {
      const auto near = std::ranges::count_if(
          roots, [&](const char* r) { return bits_of_agreement(c, r) >= kCertifiedRootBits; });
      EXPECT_EQ(near, c.count) << roots[0];
      const auto held = std::ranges::count_if(roots, [&](const char* r) {
        fmpq_t x;
        fmpq_init(x);
        fmpq_set_mpq(x, rt::Rational(r).get_mpq_t());
        const bool inside = arb_contains_fmpq(acb_realref(c.box.get()), x) != 0;
        fmpq_clear(x);
        return inside;
      });
      EXPECT_EQ(held, c.count) << roots[0];
      EXPECT_TRUE(c.real) << roots[0];
      counted += c.count;
    }
    EXPECT_EQ(counted, static_cast<int>(roots.size()));
  }
}

TEST(CertifiedRoots, ComplexPairsAreNotReal) {
  // s^2 + 1 and s^2 - 2 s + 1 + 10^-30 (1 +- 10^-15 i): pairs however close to the axis.
  const RationalPolynomial unit_circle{1, 0, 1};
  const RationalPolynomial near_axis{
      rt::Rational("1000000000000000000000000000001/1000000000000000000000000000000"), -2, 1};
  for (const RationalPolynomial& q : {unit_circle, near_axis}) {
    const rt::Result<std::vector<CertifiedRoot>> found = certified_roots(q);
    ASSERT_TRUE(found.ok());
    ASSERT_EQ(found.value().size(), 2u);
    for (const CertifiedRoot& root : found.value()) EXPECT_FALSE(root.real);
    EXPECT_EQ(arf_sgn(arb_midref(acb_imagref(found.value()[0].box.get()))),
              -arf_sgn(arb_midref(acb_imagref(found.value()[1].box.get()))));
  }
}

// ((s - 1)^2 + (m 2^-k)^2) (s - 1 - 2^-k): a pair 2^-k off the axis beside a real root. At the
// precision where their boxes come apart, a box of the pair may still straddle the axis, so its
// mirror meets itself and its conjugate's box: only the mirror meeting exactly one cluster keeps
// a member of the pair from being taken for real.
TEST(CertifiedRoots, APairBesideARealRootIsNotReal) {
  for (const auto& [k, m] :
       {std::pair{68, 1}, std::pair{69, 5}, std::pair{70, 5}, std::pair{70, 11}, std::pair{72, 15}}) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 2, static_cast<unsigned long>(k));
    rt::Rational offset(mpz_class(m), power), step(mpz_class(1), power);
    offset.canonicalize();
    step.canonicalize();
    const RationalPolynomial pair{1 + offset * offset, -2, 1};
    const rt::Rational a = 1 + step;
    RationalPolynomial q(pair.size() + 1);
    for (std::size_t i = 0; i < pair.size(); ++i) {
      q[i + 1] += pair[i];
      q[i] -= a * pair[i];
    }
    for (rt::Rational& c : q) c.canonicalize();
    const rt::Result<std::vector<CertifiedRoot>> found = certified_roots(q);
    ASSERT_TRUE(found.ok());
    int real = 0;
    for (const CertifiedRoot& root : found.value())
      if (root.real) real += root.count;
    EXPECT_EQ(real, 1) << k << " " << m;
  }
}

TEST(CertifiedRoots, SixRootsWithin1e100OfEachOtherAreOneCluster) {
  // (s + 1)^6 - 10^-600: s = -1 + 10^-100 w, w the sixth roots of unity.
  RationalPolynomial q{1, 6, 15, 20, 15, 6, 1};
  mpz_class tiny;
  mpz_ui_pow_ui(tiny.get_mpz_t(), 10, 600);
  q[0] -= rt::Rational(mpz_class(1), tiny);
  const rt::Result<std::vector<CertifiedRoot>> found = certified_roots(q);
  ASSERT_TRUE(found.ok());
  ASSERT_EQ(found.value().size(), 1u);
  EXPECT_EQ(found.value()[0].count, 6);
  EXPECT_TRUE(found.value()[0].real);
  EXPECT_GE(bits_of_agreement(found.value()[0], "-1"), kCertifiedRootBits);
}

// (s^2 + 1)(s - 2)(s^2 - 2 s + 5): roots +-j, 2 and 1 +- 2j, counted on segments of lines
// parallel to each axis, ends included (a root at an end counts), none on a line between them.
// p(s) exactly, against sympy's expansion: the remainder by s's quadratic and the real evaluation
// give the whole value, at points far from and near to the real axis, for every degree.
TEST(ExactPolynomial, ValueAtAPointIsExact) {
  const RationalPolynomial p5{rt::Rational(1, 9), 0, 0, -2, 0, rt::Rational(3, 7)};
  struct Case {
    RationalPolynomial p;
    const char *s_re, *s_im, *re, *im;
  };
  const Case cases[] = {
      {{1, 0, 1}, "0", "1", "0", "0"},
      {{1, 3, 3, 1}, "1", "2", "-16", "16"},
      {{5}, "3", "-4", "5", "0"},
      {{2, rt::Rational(-1, 3)}, "1/2", "5", "11/6", "-5/3"},
      {{}, "1", "1", "0", "0"},
      {{-10, 9, -14, 10, -4, 1}, "3/2", "0", "-221/32", "0"},
      {p5, "-5/1152921504606846976", "100000000000000000000/3",
       "-44171176619459608239582437518572962895798408786971512165803902347084743234759671873871539"
       "07137546442705768472804075930618249726282998000086330923867692229/"
       "384999799527217870304736235109372472438727526402861951370230544927978065655270637468662104"
       "064",
       "168499666669691498716668844293872691710939851240891282301507573203634265276660836535956528"
       "49395314764808191999996406210548352969646756846412759040024139881134033203125/"
       "955393110017150797723512347146258161997016305473781537299109188206592"},
      {p5, "7/3", "-1/1099511627776",
       "514448576340477827207693100675146565393711917695381/"
       "118381632623803136374498471450018924592130535981056",
       "-8522016047276494916045681385179741601428910242791505/"
       "303711290364949162077430835452479731876696365824947845871960064"},
  };
  for (const Case& c : cases) {
    const ExactComplex at =
        value_at(ExactPolynomial(c.p), ExactComplex{rt::Rational(c.s_re), rt::Rational(c.s_im)});
    EXPECT_EQ(at.re, rt::Rational(c.re)) << text_of(c.p) << " at " << c.s_re << " + j " << c.s_im;
    EXPECT_EQ(at.im, rt::Rational(c.im)) << text_of(c.p) << " at " << c.s_re << " + j " << c.s_im;
  }
}

TEST(RootsOnLine, CountsTheRootsOnASegmentExactly) {
  const ExactPolynomial q(RationalPolynomial{-10, 9, -14, 10, -4, 1});
  struct Case {
    FixedPart part;
    const char *value, *lo, *hi;
    int count;
  };
  const Case cases[] = {
      {FixedPart::real, "0", "-1", "1", 2},        {FixedPart::real, "0", "-1", "1/2", 1},
      {FixedPart::real, "0", "1", "3", 1},         {FixedPart::real, "0", "-3", "-1", 1},
      {FixedPart::real, "0", "3/2", "3", 0},       {FixedPart::real, "1", "-3", "3", 2},
      {FixedPart::real, "1", "0", "3", 1},         {FixedPart::real, "2", "0", "0", 1},
      {FixedPart::real, "1/2", "-9", "9", 0},      {FixedPart::imaginary, "2", "0", "2", 1},
      {FixedPart::imaginary, "0", "-10", "10", 1}, {FixedPart::imaginary, "1", "-1", "1", 1},
      {FixedPart::imaginary, "-2", "1", "1", 1},   {FixedPart::imaginary, "3/2", "-9", "9", 0},
  };
  for (const Case& c : cases) {
    const rt::Result<int> count =
        roots_on_line(q, c.part, rt::Rational(c.value), rt::Rational(c.lo), rt::Rational(c.hi));
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(count.value(), c.count)
        << (c.part == FixedPart::real ? "re " : "im ") << c.value << " [" << c.lo << ", " << c.hi << "]";
  }
}

// A real root's ball narrows by Newton's steps at twice the precision, and the values of
// polynomials are taken on it; each is charged to the work meter before it runs, so under a work
// limit both are refused with "work limit" and the ball is left as it was.
TEST(RealRootBall, TightensOnTheMeterAndStopsAtItsLimit) {
  const RationalPolynomial q{-2, 0, 1};
  const ExactPolynomial exact(q);
  const ExactPolynomial identity(RationalPolynomial{0, 1});
  const std::vector<CertifiedRoot> roots = certified_roots(q).value();
  const auto positive = std::find_if(roots.begin(), roots.end(), [](const CertifiedRoot& r) {
    return arf_sgn(arb_midref(acb_realref(r.box.get()))) > 0;
  });
  ASSERT_NE(positive, roots.end());
  RealRootBall x(exact, *positive);
  rt::WorkMeter& meter = rt::work_meter();
  const std::uint64_t before = meter.steps;
  ASSERT_TRUE(x.tighten().value());
  EXPECT_GT(meter.steps, before);
  EXPECT_EQ(x.precision(), 2 * kCertifiedRootBits);
  const rt::Result<RealRootBall::Values> values = x.values_of(exact, identity);
  ASSERT_TRUE(values.ok());
  Arb root2;
  arb_sqrt_ui(root2.get(), 2, 2 * kCertifiedRootBits);
  EXPECT_TRUE(arb_contains_zero(values.value().a.get()));
  EXPECT_TRUE(arb_overlaps(values.value().b.get(), root2.get()));

  const rt::WorkMeter saved = meter;
  meter.limit = meter.steps;
  const rt::Result<bool> tightened = x.tighten();
  const rt::Result<RealRootBall::Values> limited = x.values_of(exact, identity);
  meter = saved;
  ASSERT_FALSE(tightened.ok());
  ASSERT_FALSE(limited.ok());
  EXPECT_EQ(tightened.error().message, "work limit");
  EXPECT_EQ(limited.error().message, "work limit");
  EXPECT_EQ(x.precision(), 2 * kCertifiedRootBits);
}

}  // namespace
}  // namespace ob::control
