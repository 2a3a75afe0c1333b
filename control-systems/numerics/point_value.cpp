#include "numerics/point_value.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "numerics/certified_work.h"
#include "numerics/quotient_balls.h"
#include "numerics/shown_balls.h"
#include "numerics/shown_digits.h"
#include "runtime/convert.h"

namespace ob::control {
namespace {

// floor(log2 |x|) within one, for x not zero.
long approximate_log2(const rt::Rational& x) {
  return static_cast<long>(mpz_sizeinbase(x.get_num_mpz_t(), 2)) -
         static_cast<long>(mpz_sizeinbase(x.get_den_mpz_t(), 2));
}

// x times 2^k, exactly.
rt::Rational times_power_of_two(const rt::Rational& x, long k) {
  rt::Rational out;
  if (k >= 0)
    mpq_mul_2exp(out.get_mpq_t(), x.get_mpq_t(), static_cast<mp_bitcnt_t>(k));
  else
    mpq_div_2exp(out.get_mpq_t(), x.get_mpq_t(), static_cast<mp_bitcnt_t>(-k));
  return out;
}

// sqrt(q) for q >= 0, to a rounding or two, beyond the double range of q itself.
double square_root(const rt::Rational& q) {
  if (q == 0) return 0.0;
  const long half = approximate_log2(q) / 2;
  const double scaled = rt::rational_to_double_nearest(times_power_of_two(q, -2 * half));
  return std::ldexp(std::sqrt(scaled), static_cast<int>(half));
}

// The first precision of the finisher's passes, and a pass's price in products: the parts, the
// modulus, a logarithm and an arctangent for each output.
constexpr slong kFirstBits = 128;
constexpr std::uint64_t kProductsPerOutput = 40;

void set_ball(Arb& ball, const rt::Rational& x, slong bits) {
  Fmpz top, bottom;
  fmpz_set_mpz(top.get(), x.get_num_mpz_t());
  fmpz_set_mpz(bottom.get(), x.get_den_mpz_t());
  arb_fmpz_div_fmpz(ball.get(), top.get(), bottom.get(), bits);
}

// a / b = a conj(b) / |b|^2, its parts and squared modulus exactly.
struct ExactQuotient {
  rt::Rational re, im, modulus_squared;
};

ExactQuotient exact_quotient(const ExactComplex& a, const ExactComplex& b) {
  const rt::Rational b2 = b.re * b.re + b.im * b.im;
  return ExactQuotient{(a.re * b.re + a.im * b.im) / b2, (a.im * b.re - a.re * b.im) / b2,
                       (a.re * a.re + a.im * a.im) / b2};
}

// Whether the output's exact value is t, for the outputs that can be a rational number; the
// others (decibels, angles) are rational only at integers or at the axes, far from any tie.
bool exactly(QuotientOutput output, const ExactQuotient& q, const rt::Rational& t) {
  switch (output) {
    case QuotientOutput::Re: return q.re == t;
    case QuotientOutput::Im: return q.im == t;
    case QuotientOutput::Modulus: return t > 0 && t * t == q.modulus_squared;
    case QuotientOutput::InverseModulus: return t > 0 && t * t * q.modulus_squared == 1;
    default: return false;
  }
}

// An output that is exactly a 12-digit tie shows the tie's even neighbour, but no ball around it
// ever decides: where the ball straddles the tie and the exact value is it, the ball gives way to
// that neighbour's double, which shows the same.
void settle_exact_tie(Arb& ball, QuotientOutput output, const ExactQuotient& q) {
  const std::optional<std::pair<rt::Rational, double>> tie = straddled_tie(ball.get());
  if (tie && exactly(output, q, tie->first)) arb_set_d(ball.get(), tie->second);
}

// The outputs of the exact quotient q, group by group, as shown_quotient shows them.
rt::Result<std::vector<double>> shown_outputs(const ExactQuotient& q,
                                              const std::vector<QuotientGroup>& groups) {
  std::uint64_t outputs = 0;
  for (const QuotientGroup& group : groups) outputs += group.outputs.size();
  OB_TRY(const std::optional<std::vector<std::vector<double>>> shown,
         shown_by_passes(kFirstBits, [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
           OB_CHECK(charge_certified_work(kProductsPerOutput * outputs * product_steps(bits)));
           QuotientBalls balls;
           set_ball(balls.re, q.re, bits);
           set_ball(balls.im, q.im, bits);
           set_ball(balls.modulus_squared, q.modulus_squared, bits);
           std::vector<BallGroup> ball_groups;
           for (const QuotientGroup& group : groups) {
             std::vector<Arb> values = quotient_output_balls(balls, group.outputs, bits);
             for (std::size_t k = 0; k < values.size(); ++k) settle_exact_tie(values[k], group.outputs[k], q);
             BallGroup& out = ball_groups.emplace_back(
                 BallGroup{ArbVector(static_cast<slong>(values.size())), group.tolerance, group.scale});
             for (std::size_t k = 0; k < values.size(); ++k)
               arb_set(out.balls[static_cast<slong>(k)], values[k].get());
           }
           return std::optional(std::move(ball_groups));
         }));
  if (!shown) return rt::PyError::value("the value at this point could not be evaluated to its digits");
  std::vector<double> values;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (std::size_t k = 0; k < groups[g].outputs.size(); ++k)
      values.push_back(in_range(groups[g].outputs[k], (*shown)[g][k]));
  }
  return values;
}

}  // namespace

rt::Result<ExactComplex> exact_point(double s_re, double s_im) {
  OB_TRY(rt::Rational re, rt::float_as_integer_ratio(s_re));
  OB_TRY(rt::Rational im, rt::float_as_integer_ratio(s_im));
  return ExactComplex{std::move(re), std::move(im)};
}

QuotientParts quotient_parts(const ExactComplex& a, const ExactComplex& b) {
  const ExactQuotient q = exact_quotient(a, b);
  return QuotientParts{rt::rational_to_double_nearest(q.re) + 0.0, rt::rational_to_double_nearest(q.im) + 0.0,
                       square_root(q.modulus_squared)};
}

rt::Result<std::vector<double>> shown_quotient(const ExactComplex& a, const ExactComplex& b,
                                               const std::vector<QuotientGroup>& groups) {
  return shown_outputs(exact_quotient(a, b), groups);
}

rt::Result<double> shown_square_root(const rt::Rational& square) {
  OB_TRY(const std::vector<double> shown,
         shown_outputs(ExactQuotient{0, 0, square}, {{{QuotientOutput::Modulus}}}));
  return shown.front();
}

}  // namespace ob::control
