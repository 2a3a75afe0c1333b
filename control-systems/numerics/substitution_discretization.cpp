#include "numerics/substitution_discretization.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "numerics/certified_work.h"
#include "numerics/coefficients.h"
#include "numerics/shown_balls.h"
#include "numerics/shown_rationals.h"
#include "numerics/shown_roots.h"
#include "numerics/tf_input_check.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/items.h"
#include "runtime/iteration_builtins.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

// Entries at most 1e-13 times the largest magnitude (at least 1e-300) become 0.0: what is left
// of cancellation in the substitution, not a coefficient of the discrete system. Beside an
// overflowed entry nothing is negligible: the infinity must stay to be refused as out of range.
PyResult without_negligible_entries(const ValueList& coefficients) {
  ValueList magnitudes;
  magnitudes.reserve(coefficients.size());
  for (const PyValue& c : coefficients) {
    OB_TRY(PyValue magnitude, rt::builtin_abs(c));
    magnitudes.push_back(std::move(magnitude));
  }
  OB_TRY(PyValue largest, rt::builtin_min_max({rt::make_list(magnitudes)}, true));
  OB_TRY(PyValue scale, rt::builtin_min_max({PyValue::from_float(1e-300), largest}, true));
  OB_TRY(PyValue threshold, rt::value_mul(PyValue::from_float(1e-13), scale));
  if (is_nonfinite_float(threshold)) return rt::make_list(ValueList(coefficients));
  ValueList out;
  out.reserve(coefficients.size());
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    OB_TRY(bool negligible, rt::value_le(magnitudes[i], threshold));
    out.push_back(negligible ? PyValue::from_float(0.0) : coefficients[i]);
  }
  return rt::make_list(std::move(out));
}

// The polynomials p_k (z - 1)^k r(z)^(n-k), k = 0..n, whose sum weighted by g^k is
// r(z)^n P(g (z - 1)/r(z)).
std::vector<ExactPolynomial> terms_by_power_of_g(const ExactPolynomial& P, long n, const ExactPolynomial& r) {
  const ExactPolynomial q{-1, 1};
  std::vector<ExactPolynomial> q_powers{ExactPolynomial{1}};
  std::vector<ExactPolynomial> r_powers{ExactPolynomial{1}};
  for (long k = 1; k <= n; ++k) {
    q_powers.push_back(q_powers.back() * q);
    r_powers.push_back(r_powers.back() * r);
  }
  std::vector<ExactPolynomial> terms;
  for (long k = 0; k <= n; ++k)
    terms.push_back(ExactPolynomial{P.coefficient(k)} * q_powers[static_cast<std::size_t>(k)] *
                    r_powers[static_cast<std::size_t>(n - k)]);
  return terms;
}

// The substituted numerator and denominator, each by power of g.
struct SubstitutedPair {
  std::vector<ExactPolynomial> num, den;
};

rt::Result<SubstitutedPair> substituted_pair(const DiscretizationInputs& G, const ExactPolynomial& r) {
  OB_TRY(const ExactPolynomial num, exact_polynomial(G.num));
  OB_TRY(const ExactPolynomial den, exact_polynomial(G.den));
  return SubstitutedPair{terms_by_power_of_g(num, den.degree(), r),
                         terms_by_power_of_g(den, den.degree(), r)};
}

// The degree in z of sum_k g^k terms[k] for every g that is no root of a polynomial in g (a
// transcendental g): the highest power some term has.
long degree_for_any_g(const std::vector<ExactPolynomial>& terms) {
  long degree = -1;
  for (const ExactPolynomial& t : terms) degree = std::max(degree, t.degree());
  return degree;
}

// The shown lists: the numerator's `width` coefficients (highest power first, zeros above its
// degree) and the denominator's, each over the denominator's leading one.
struct DiscreteShape {
  long width;
  long den_degree;
};

DiscreteShape shape_of(long num_degree, long den_degree) {
  return DiscreteShape{std::max(num_degree, den_degree) + 1, den_degree};
}

PyResult shown_dict(const std::vector<double>& numz, const std::vector<double>& denz) {
  return tidy_result(
      rt::make_dict({{rt::make_str("numz"), float_list(numz)}, {rt::make_str("denz"), float_list(denz)}}));
}

// Whether every coefficient of p is below half the least subnormal, where a double reads 0.0.
bool below_the_doubles(const ExactPolynomial& p) {
  const rt::Rational half_least_subnormal = rt::Rational(1) / rt::Rational(mpz_class(1) << 1075);
  for (long j = 0; j <= p.degree(); ++j) {
    if (abs(p.coefficient(j)) > half_least_subnormal) return false;
  }
  return true;
}

// sum_k g^k terms[k] for a rational g.
ExactPolynomial evaluated_at(const std::vector<ExactPolynomial>& terms, const rt::Rational& g) {
  ExactPolynomial sum;
  rt::Rational g_power = 1;
  for (const ExactPolynomial& t : terms) {
    sum = sum + ExactPolynomial{g_power} * t;
    g_power *= g;
  }
  return sum;
}

// The precision the passes on balls start at: that of the finisher's first estimate.
constexpr slong kSubstitutionFirstBits = 128;

// The coefficient of z^j of sum_k g^k terms[k], with g's powers given as balls.
void coefficient_ball(arb_ptr out, const std::vector<ExactPolynomial>& terms, const ArbVector& g_powers,
                      long j, slong bits) {
  arb_zero(out);
  Arb term;
  for (std::size_t k = 0; k < terms.size(); ++k) {
    const rt::Rational c = terms[k].coefficient(j);
    if (c == 0) continue;
    Fmpq exact;
    fmpq_set_mpq(exact.get(), c.get_mpq_t());
    arb_set_fmpq(term.get(), exact.get(), bits);
    arb_addmul(out, term.get(), g_powers[static_cast<slong>(k)], bits);
  }
}

long largest_coefficient_bits(const std::vector<ExactPolynomial>& terms) {
  long bits = 0;
  for (const ExactPolynomial& t : terms) bits = std::max(bits, coefficient_bits(t));
  return bits;
}

// The balls of one pass at `bits`: numerator and denominator over the denominator's leading
// coefficient, or nothing when its ball still holds 0.
std::optional<std::vector<BallGroup>> normalised_balls(const SubstitutedPair& pair, const ConstantBall& g,
                                                       const DiscreteShape& shape, slong bits) {
  ArbVector g_powers(static_cast<slong>(pair.den.size()));
  Arb g_ball;
  g(g_ball.get(), bits);
  arb_one(g_powers[0]);
  for (slong k = 1; k < g_powers.size(); ++k) arb_mul(g_powers[k], g_powers[k - 1], g_ball.get(), bits);
  Arb lead;
  coefficient_ball(lead.get(), pair.den, g_powers, shape.den_degree, bits);
  if (arb_contains_zero(lead.get())) return std::nullopt;
  std::vector<BallGroup> groups;
  groups.push_back(BallGroup{ArbVector(shape.width), kNumeratorZeroTolerance});
  groups.push_back(BallGroup{ArbVector(shape.den_degree + 1), 0.0});
  for (long j = 0; j < shape.width; ++j) {
    arb_ptr entry = groups[0].balls[shape.width - 1 - j];
    coefficient_ball(entry, pair.num, g_powers, j, bits);
    arb_div(entry, entry, lead.get(), bits);
  }
  arb_one(groups[1].balls[0]);
  for (long j = 0; j < shape.den_degree; ++j) {
    arb_ptr entry = groups[1].balls[shape.den_degree - j];
    coefficient_ball(entry, pair.den, g_powers, j, bits);
    arb_div(entry, entry, lead.get(), bits);
  }
  return groups;
}

}  // namespace

rt::Result<DiscretizationInputs> read_discretization_inputs(const PyValue& num, const PyValue& den,
                                                            const PyValue& T) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {.properness = Properness::Proper}));
  OB_TRY(PyValue period, check_positive(T, "T"));
  return DiscretizationInputs{std::move(tf.num), std::move(tf.den), std::move(period)};
}

PyResult discretized_exactly(const DiscretizationInputs& G, const rt::Rational& g, const ExactPolynomial& r) {
  OB_TRY(const SubstitutedPair pair, substituted_pair(G, r));
  const ExactPolynomial num = evaluated_at(pair.num, g);
  const ExactPolynomial den = evaluated_at(pair.den, g);
  OB_CHECK(require(!below_the_doubles(den), "the discrete denominator vanishes"));
  const DiscreteShape shape = shape_of(num.degree(), den.degree());
  const rt::Rational lead = den.coefficient(shape.den_degree);
  RationalGroup numz{{}, kNumeratorZeroTolerance};
  RationalGroup denz{{}, 0.0};
  for (long j = shape.width - 1; j >= 0; --j) numz.values.push_back(num.coefficient(j) / lead);
  for (long j = shape.den_degree; j >= 0; --j) denz.values.push_back(den.coefficient(j) / lead);
  OB_TRY(const std::vector<std::vector<double>> shown, shown_rationals({numz, denz}));
  return shown_dict(shown[0], shown[1]);
}

PyResult discretized_on_balls(const DiscretizationInputs& G, const ConstantBall& g,
                              const ExactPolynomial& r) {
  OB_TRY(const SubstitutedPair pair, substituted_pair(G, r));
  const DiscreteShape shape = shape_of(degree_for_any_g(pair.num), degree_for_any_g(pair.den));
  const long exact_bits = std::max(largest_coefficient_bits(pair.num), largest_coefficient_bits(pair.den));
  const auto products = static_cast<std::uint64_t>(2 * shape.width * static_cast<long>(pair.den.size()));
  OB_TRY(const std::optional<std::vector<std::vector<double>>> shown,
         shown_by_passes(
             kSubstitutionFirstBits, [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
               OB_CHECK(charge_certified_work(products * product_steps(std::max<long>(bits, exact_bits))));
               return normalised_balls(pair, g, shape, bits);
             }));
  if (!shown) return rt::PyError::value("the discretization could not be certified for this plant");
  return shown_dict((*shown)[0], (*shown)[1]);
}

PyResult discretize_by_substitution(const PyValue& numz, const PyValue& denz) {
  OB_TRY(PyValue den, coef_trim(denz));
  OB_TRY(PyValue lead, rt::value_getitem(den, int_value(0)));
  OB_CHECK(require(!is_zero(lead), "the discrete denominator vanishes"));
  OB_TRY(PyValue num_trimmed, coef_trim(numz));
  OB_TRY(PyValue num_padded, coef_pad_left(num_trimmed, static_cast<std::int64_t>(den.as_list().size())));
  OB_TRY(PyValue num, coef_divide(num_padded, lead));
  OB_TRY(PyValue den_monic, coef_divide(den, lead));
  OB_TRY(PyValue num_clean, without_negligible_entries(num.as_list()));
  return tidy_result(rt::make_dict(
      {{rt::make_str("numz"), std::move(num_clean)}, {rt::make_str("denz"), std::move(den_monic)}}));
}

}  // namespace ob::control
