/*
 * Computes gamma and the logarithm of its magnitude for doubles. gamma_of and lgamma_of first
 * settle NaN, infinities, poles, exact integers and tiny arguments, so that the shared Lanczos
 * helpers see only finite, non-zero input. Negative arguments go through the reflection formula,
 * using sin_pi_times and the result for the positive argument.
 */
#include "runtime/gamma_functions.h"

#include <array>
#include <cmath>

#include "runtime/math_module.h"

namespace ob::rt {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kLogPi = 1.1447298858494002;
// Belongs to the numerator coefficients below; changing one without the other breaks the
// approximation.
constexpr double kLanczosG = 6.024680040776729583740234375;
constexpr double kLanczosGMinusHalf = kLanczosG - 0.5;

constexpr int kLanczosTerms = 13;
// Constant term first.
constexpr double kLanczosNumerator[kLanczosTerms] = {
    23531376880.41076,  42919803642.6491,   35711959237.35567,  17921034426.03721,  6039542586.352028,
    1439720407.3117216, 248874557.86205417, 31426415.585400194, 2876370.6289353725, 186056.26539522348,
    8071.672002365816,  210.82427775157936, 2.5066282746310002};
// a(a+1)...(a+11), constant term first.
constexpr double kLanczosDenominator[kLanczosTerms] = {
    0.0,       39916800.0, 120543840.0, 150917976.0, 105258076.0, 45995730.0, 13339535.0,
    2637558.0, 357423.0,   32670.0,     1925.0,      66.0,        1.0};

// 0! to 22!: each is exact in a double, so every product in the loop is exact.
constexpr int kExactFactorials = 23;
// Entry n holds n!. The last pass also computes 23!, which is never stored.
constexpr std::array<double, kExactFactorials> kFactorials = [] {
  std::array<double, kExactFactorials> table{};
  double product = 1.0;
  for (int n = 0; n < kExactFactorials; ++n) {
    table[n] = product;
    product *= n + 1;
  }
  return table;
}();

// num(a) / den(a); in powers of 1/a from 5 up, so that neither polynomial overflows.
double lanczos_rational(double a) {
  double num = 0.0;
  double den = 0.0;
  if (a < 5.0) {
    for (int i = kLanczosTerms - 1; i >= 0; --i) {
      num = num * a + kLanczosNumerator[i];
      den = den * a + kLanczosDenominator[i];
    }
  } else {
    // Dividing by a at each step evaluates both polynomials divided by a^12, a factor that cancels
    // in the quotient.
    for (int i = 0; i < kLanczosTerms; ++i) {
      num = num / a + kLanczosNumerator[i];
      den = den / a + kLanczosDenominator[i];
    }
  }
  return num / den;
}

// sin(pi x) for finite x, exact at integers and half-integers.
double sin_pi_times(double x) {
  // Reduces to [0, 2) and shifts to the nearest half-integer, so the rounding of kPi does no harm
  // there. For -1.5, y is 1.5 and n is 3, giving -cos(0) = -1, and the sign of x turns it into 1.
  const double y = std::fmod(std::fabs(x), 2.0);
  const int n = static_cast<int>(std::round(2.0 * y));
  double r = 0.0;
  switch (n) {
    case 0: r = std::sin(kPi * y); break;
    case 1: r = std::cos(kPi * (y - 0.5)); break;
    case 2: r = std::sin(kPi * (1.0 - y)); break;
    case 3: r = -std::cos(kPi * (y - 1.5)); break;
    default: r = std::sin(kPi * (y - 2.0)); break;
  }
  return std::copysign(1.0, x) * r;
}

// The rounding error of y = a + (g - 1/2), scaled by g / y.
double lanczos_correction(double a, double y) {
  // Subtracting the larger term first recovers exactly what rounding added to or dropped from y.
  const double z = a > kLanczosGMinusHalf ? (y - a) - kLanczosGMinusHalf : (y - kLanczosGMinusHalf) - a;
  return z * kLanczosG / y;
}

double lanczos_gamma(double x) {
  const double a = std::fabs(x);
  const double y = a + kLanczosGMinusHalf;
  const double z = lanczos_correction(a, y);
  double r;
  if (x > 0.0) {
    r = lanczos_rational(a) / std::exp(y);
    // Applies the correction as a factor 1 + z; the negative branch uses 1 - z because there gamma
    // of a is in the denominator.
    r += z * r;
    if (a < 140.0) {
      r *= std::pow(y, a - 0.5);
    } else {
      // Two half powers: y^(a - 1/2) alone would overflow before the product does.
      const double half_power = std::pow(y, a / 2.0 - 0.25);
      r *= half_power;
      r *= half_power;
    }
  } else {
    // Reflection: gamma(-a) = -pi / (sin(pi a) * a * gamma(a)).
    r = -kPi / sin_pi_times(a) / a * std::exp(y) / lanczos_rational(a);
    r -= z * r;
    if (a < 140.0) {
      r /= std::pow(y, a - 0.5);
    } else {
      // The full power could be infinite and force the quotient to zero; dividing twice by its
      // square root keeps very small results.
      const double half_power = std::pow(y, a / 2.0 - 0.25);
      r /= half_power;
      r /= half_power;
    }
  }
  return r;
}

}  // namespace

Result<double> gamma_of(double x) {
  if (std::isnan(x) || x == HUGE_VAL) return x;
  if (x == -HUGE_VAL || x == 0.0) return math_domain_error();
  if (x == std::floor(x)) {
    if (x < 0.0) return math_domain_error();
    // gamma(n) is (n - 1)!, so 5 reads entry 4, which is 24, and 23 reads the last entry.
    if (x <= kExactFactorials) return kFactorials[static_cast<int>(x) - 1];
  }
  // Near zero gamma(x) is 1/x to double precision; for the smallest subnormals even that
  // overflows.
  if (std::fabs(x) < 1e-20) {
    const double r = 1.0 / x;
    if (std::isinf(r)) return PyError::overflow();
    return r;
  }
  if (std::fabs(x) > 200.0) {
    // The true value is too small for a double, so this returns a zero with the sign of gamma.
    // Integers were refused above, so the sine is not zero.
    if (x < 0.0) return 0.0 / sin_pi_times(x);
    return PyError::overflow();
  }
  const double r = lanczos_gamma(x);
  if (std::isinf(r)) return PyError::overflow();
  return r;
}

Result<double> lgamma_of(double x) {
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return HUGE_VAL;
  if (x == std::floor(x) && x <= 2.0) {
    if (x <= 0.0) return math_domain_error();
    return 0.0;
  }
  const double a = std::fabs(x);
  if (a < 1e-20) return -std::log(a);
  double r = std::log(lanczos_rational(a)) - kLanczosG;
  // The logarithm of the product in lanczos_gamma: the -1 and the subtracted kLanczosG together
  // stand for dividing by exp(y).
  r += (a - 0.5) * (std::log(a + kLanczosG - 0.5) - 1.0);
  // The reflection formula in logarithms, with the sine's magnitude because the sign of gamma is
  // dropped.
  if (x < 0.0) r = kLogPi - std::log(std::fabs(sin_pi_times(a))) - std::log(a) - r;
  if (std::isinf(r)) return PyError::overflow();
  return r;
}

}  // namespace ob::rt
