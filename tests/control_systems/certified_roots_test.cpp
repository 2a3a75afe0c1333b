// The exact splitting of repeated roots and the certified roots of each square-free factor: the
// roots at 0 set aside and counted, a caller's own test of the clusters; roots spread over
// fourteen decades and complex pairs, each to 2^-64 of its size; roots 1e-40 apart and six roots
// within 1e-100 of -1, closer than that, counted as one cluster each; a pair close to the axis
// beside a real root not taken for real; the roots on a line counted exactly; an exact
// polynomial's value at a real or complex point, exactly; a root's ball tightened by interval
// Newton steps, real or complex.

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
#include "numerics/root_ball.h"
#include "numerics/roots_on_line.h"
#include "numerics/squarefree_factors.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

// The polynomial prod (s - r) of the given rational roots.
ExactPolynomial with_roots(const std::vector<const char*>& roots) {
  ExactPolynomial p{1};
  for (const char* text : roots) p = p * ExactPolynomial{-rt::Rational(text), 1};
  return p;
}

// The coefficients by ascending power.
std::string text_of(const ExactPolynomial& p) {
  std::string text;
  for (long k = 0; k <= p.degree(); ++k) text += (text.empty() ? "" : " ") + p.coefficient(k).get_str();
  return text;
}

std::string text_of(const fmpz_poly_struct* q) {
  return text_of(ExactPolynomial(q));
}

// Every root of a square-free polynomial without roots at 0: its one factor's.
std::vector<CertifiedRoot> simple_roots(const ExactPolynomial& q) {
  PolynomialRoots found = certified_roots(q).value();
  EXPECT_EQ(found.zero_roots, 0);
  EXPECT_EQ(found.factors.size(), 1u);
  EXPECT_EQ(found.factors.at(0).multiplicity, 1);
  return std::move(found.factors.at(0).roots);
}

TEST(SquarefreeFactors, EachMultiplicityItsOwnFactor) {
  // (s - 1)^3 (s + 2) (s^2 + 1)^2, written out.
  const ExactPolynomial product = with_roots({"1", "1", "1", "-2"}) * ExactPolynomial{1, 0, 2, 0, 1};
  const std::vector<SquarefreeFactor> factors = squarefree_factors(product).value();
  ASSERT_EQ(factors.size(), 3u);
  EXPECT_EQ(factors[0].multiplicity, 1);
  EXPECT_EQ(text_of(factors[0].q.get()), "2 1");
  EXPECT_EQ(factors[1].multiplicity, 2);
  EXPECT_EQ(text_of(factors[1].q.get()), "1 0 1");
  EXPECT_EQ(factors[2].multiplicity, 3);
  EXPECT_EQ(text_of(factors[2].q.get()), "-1 1");
  // Square-free: one factor, the primitive integer polynomial of the same roots, whether its
  // image modulo 2^61 - 1 proves it or (a denominator of that prime) the full factorisation runs
  // (the integer coefficients from sympy).
  const std::pair<std::vector<const char*>, const char*> simple_cases[] = {
      {{"3", "-1/7"}, "-3 -20 7"},
      {{"1/2147483647", "2", "2/3"}, "-4 8589934596 -17179869179 6442450941"},
      {{"1/2305843009213693951", "-5", "7/2"},
       "35 -80704505322479288288 6917529027641081851 4611686018427387902"},
  };
  for (const auto& [roots, integer] : simple_cases) {
    const std::vector<SquarefreeFactor> simple = squarefree_factors(with_roots(roots)).value();
    ASSERT_EQ(simple.size(), 1u);
    EXPECT_EQ(simple[0].multiplicity, 1);
    EXPECT_EQ(text_of(simple[0].q.get()), integer);
  }
}

// The one entry for the roots of a polynomial: the root 0 set aside with its multiplicity, every
// other root in the factor of its multiplicity; a polynomial of degree 0 has none.
TEST(CertifiedRoots, RootsAtTheOriginSetAsideAndCounted) {
  // s^3 (s - 1/3)^2 (s^2 + 4): a factor of multiplicity 1 with a pair, one of multiplicity 2.
  const ExactPolynomial p =
      ExactPolynomial{0, 0, 0, 1} * with_roots({"1/3", "1/3"}) * ExactPolynomial{4, 0, 1};
  const PolynomialRoots found = certified_roots(p).value();
  EXPECT_EQ(found.zero_roots, 3);
  ASSERT_EQ(found.factors.size(), 2u);
  EXPECT_EQ(found.factors[0].multiplicity, 1);
  EXPECT_EQ(text_of(found.factors[0].q), "4 0 1");
  ASSERT_EQ(found.factors[0].roots.size(), 2u);
  for (const CertifiedRoot& r : found.factors[0].roots) EXPECT_FALSE(r.real);
  EXPECT_EQ(found.factors[1].multiplicity, 2);
  EXPECT_EQ(text_of(found.factors[1].q), "-1 3");
  ASSERT_EQ(found.factors[1].roots.size(), 1u);
  EXPECT_TRUE(found.factors[1].roots[0].real);
  EXPECT_NEAR(nearest_real_part(found.factors[1].roots[0]), 1.0 / 3.0, 1e-16);
  // Only roots at 0, a constant, and s^2 itself.
  for (const ExactPolynomial& none : {ExactPolynomial{0, 0, 5}, ExactPolynomial{7}}) {
    const PolynomialRoots bare = certified_roots(none).value();
    EXPECT_EQ(bare.zero_roots, none.degree());
    EXPECT_TRUE(bare.factors.empty());
  }
}

// A caller's test replaces the default one: it is asked about each cluster, with its factor and
// the factor's place, until it accepts them (here from the second precision on, which a single
// root's Newton step reaches), and an error from it ends the search.
TEST(CertifiedRoots, ACallersOwnTestDecidesWhenEachFactorIsSettled) {
  const ExactPolynomial p = with_roots({"2", "2", "-5"});
  constexpr long second = 2 * kFirstRootPrecision;
  std::vector<std::pair<std::string, long>> asked;
  const auto from_the_second = [&asked](const FactorCluster& c) -> rt::Result<bool> {
    asked.emplace_back(text_of(c.q), c.precision);
    EXPECT_EQ(c.factor, text_of(c.q) == "5 1" ? 0u : 1u);
    return c.precision >= second;
  };
  const PolynomialRoots found = certified_roots(p, from_the_second).value();
  ASSERT_EQ(found.factors.size(), 2u);
  EXPECT_EQ(found.factors[1].multiplicity, 2);
  // The factor of multiplicity 1 first, each asked until its first round at the second precision.
  const auto last_of_first =
      std::find_if(asked.begin(), asked.end(), [](const auto& a) { return a.first != "5 1"; });
  ASSERT_NE(last_of_first, asked.begin());
  ASSERT_NE(last_of_first, asked.end());
  EXPECT_EQ(*std::prev(last_of_first), (std::pair<std::string, long>{"5 1", second}));
  EXPECT_EQ(asked.back(), (std::pair<std::string, long>{"-2 1", second}));
  EXPECT_TRUE(std::all_of(last_of_first, asked.end(), [](const auto& a) { return a.first == "-2 1"; }));
  EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [](const auto& a) { return a.second == second; }), 2);

  const auto refusing = [](const FactorCluster&) -> rt::Result<bool> {
    return rt::PyError::value("refused by the caller");
  };
  const rt::Result<PolynomialRoots> refused = certified_roots(p, refusing);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message, "refused by the caller");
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
    const std::vector<CertifiedRoot> found = simple_roots(with_roots(roots));
    int counted = 0;
    for (const CertifiedRoot& c : found) {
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
  const ExactPolynomial unit_circle{1, 0, 1};
  const ExactPolynomial near_axis{
      rt::Rational("1000000000000000000000000000001/1000000000000000000000000000000"), -2, 1};
  for (const ExactPolynomial& q : {unit_circle, near_axis}) {
    const std::vector<CertifiedRoot> found = simple_roots(q);
    ASSERT_EQ(found.size(), 2u);
    for (const CertifiedRoot& root : found) EXPECT_FALSE(root.real);
    EXPECT_EQ(arf_sgn(arb_midref(acb_imagref(found[0].box.get()))),
              -arf_sgn(arb_midref(acb_imagref(found[1].box.get()))));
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
    const rt::Rational a = 1 + step;
    const ExactPolynomial q = ExactPolynomial{1 + offset * offset, -2, 1} * ExactPolynomial{-a, 1};
    int real = 0;
    for (const CertifiedRoot& root : simple_roots(q))
      if (root.real) real += root.count;
    EXPECT_EQ(real, 1) << k << " " << m;
  }
}

TEST(CertifiedRoots, SixRootsWithin1e100OfEachOtherAreOneCluster) {
  // (s + 1)^6 - 10^-600: s = -1 + 10^-100 w, w the sixth roots of unity.
  mpz_class tiny;
  mpz_ui_pow_ui(tiny.get_mpz_t(), 10, 600);
  const ExactPolynomial q{1 - rt::Rational(mpz_class(1), tiny), 6, 15, 20, 15, 6, 1};
  const std::vector<CertifiedRoot> found = simple_roots(q);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].count, 6);
  EXPECT_TRUE(found[0].real);
  EXPECT_GE(bits_of_agreement(found[0], "-1"), kCertifiedRootBits);
}

// (s^2 + 1)(s - 2)(s^2 - 2 s + 5): roots +-j, 2 and 1 +- 2j, counted on segments of lines
// parallel to each axis, ends included (a root at an end counts), none on a line between them.
// p(s) exactly, against sympy's expansion: the remainder by s's quadratic and the real evaluation
// give the whole value, at points far from and near to the real axis, for every degree.
TEST(ExactPolynomial, ValueAtAPointIsExact) {
  const ExactPolynomial p5{rt::Rational(1, 9), 0, 0, -2, 0, rt::Rational(3, 7)};
  struct Case {
    ExactPolynomial p;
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
    const ExactComplex at = value_at(c.p, ExactComplex{rt::Rational(c.s_re), rt::Rational(c.s_im)});
    EXPECT_EQ(at.re, rt::Rational(c.re)) << text_of(c.p) << " at " << c.s_re << " + j " << c.s_im;
    EXPECT_EQ(at.im, rt::Rational(c.im)) << text_of(c.p) << " at " << c.s_re << " + j " << c.s_im;
  }
}

TEST(RootsOnLine, CountsTheRootsOnASegmentExactly) {
  const ExactPolynomial q{-10, 9, -14, 10, -4, 1};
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

// q without the roots it shares with p, however often either has them; its other roots keep their
// multiplicities.
TEST(ExactPolynomial, WithoutRootsOfTakesEverySharedRootWhateverItsMultiplicity) {
  struct Case {
    ExactPolynomial q, p;
    std::string rest;
  };
  const Case cases[] = {
      {with_roots({"1", "1", "1", "-2"}), with_roots({"1"}), "2 1"},
      {with_roots({"1", "-2", "-2"}), with_roots({"1", "1", "-2", "3"}), "1"},
      {with_roots({"1/2", "1/2", "5"}), with_roots({"7"}), text_of(with_roots({"1/2", "1/2", "5"}))},
      {with_roots({"0", "0", "4"}), ExactPolynomial{0, 1}, "-4 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(text_of(without_roots_of(c.q, c.p)), c.rest) << text_of(c.q);
}

// A root's ball narrows by Newton's steps at twice the precision, and the values of polynomials
// are taken on it, for a real root (whose imaginary part stays exactly 0) and a complex one alike;
// each is charged to the work meter before it runs, so under a work limit both are refused with
// "work limit" and the ball is left as it was.
TEST(RootBall, TightensOnTheMeterAndStopsAtItsLimit) {
  struct Case {
    ExactPolynomial q;
    bool real;
    double re, im;  // the root's parts, to the doubles
  };
  const Case cases[] = {
      {{-2, 0, 1}, true, 1.4142135623730951, 0.0},
      {{3, -2, 1}, false, 1.0, 1.4142135623730951},
  };
  const ExactPolynomial identity{0, 1};
  for (const Case& c : cases) {
    const std::vector<CertifiedRoot> roots = simple_roots(c.q);
    const auto chosen = std::find_if(roots.begin(), roots.end(), [](const CertifiedRoot& r) {
      return nearest_real_part(r) > 0 && (r.real || nearest_imaginary_part(r) > 0);
    });
    ASSERT_NE(chosen, roots.end());
    ASSERT_EQ(chosen->real, c.real);
    RootBall x(c.q, *chosen);
    const double before_width = mag_get_d(arb_radref(acb_realref(x.ball().get())));
    rt::WorkMeter& meter = rt::work_meter();
    const std::uint64_t before = meter.steps;
    ASSERT_TRUE(x.tighten().value());
    ASSERT_TRUE(x.tighten().value());
    EXPECT_GT(meter.steps, before);
    EXPECT_EQ(x.precision(), 4 * kCertifiedRootBits);
    EXPECT_LT(mag_get_d(arb_radref(acb_realref(x.ball().get()))), before_width * 1e-30);
    EXPECT_EQ(arb_is_zero(acb_imagref(x.ball().get())) != 0, c.real);
    const rt::Result<Acb> at_q = x.value_of(c.q);
    const rt::Result<Acb> at_s = x.value_of(identity);
    ASSERT_TRUE(at_q.ok());
    ASSERT_TRUE(at_s.ok());
    EXPECT_TRUE(acb_contains_zero(at_q.value().get()));
    EXPECT_DOUBLE_EQ(arf_get_d(arb_midref(acb_realref(at_s.value().get())), ARF_RND_NEAR), c.re);
    EXPECT_DOUBLE_EQ(arf_get_d(arb_midref(acb_imagref(at_s.value().get())), ARF_RND_NEAR), c.im);
    EXPECT_EQ(arb_is_zero(acb_imagref(at_s.value().get())) != 0, c.real);

    const rt::WorkMeter saved = meter;
    meter.limit = meter.steps;
    const rt::Result<bool> tightened = x.tighten();
    const rt::Result<Acb> limited = x.value_of(identity);
    meter = saved;
    ASSERT_FALSE(tightened.ok());
    ASSERT_FALSE(limited.ok());
    EXPECT_EQ(tightened.error().message, "work limit");
    EXPECT_EQ(limited.error().message, "work limit");
    EXPECT_EQ(x.precision(), 4 * kCertifiedRootBits);
  }
}

}  // namespace
}  // namespace ob::control
