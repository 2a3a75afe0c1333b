/*
 * Evaluates complex elementary functions by name on a pair of doubles, rescaling where the plain
 * formula would overflow or lose digits. cmath_call checks the name, converts the argument,
 * answers phase, polar and isnan itself, and sends other names through kComplexFunctions to
 * apply_complex_function, which admits finite arguments only. The circular functions and their
 * inverses, apart from acos, are the hyperbolic ones on a rotated argument. acos, acosh and asinh
 * combine two results of complex_sqrt, whose handling of signed zeros decides the side of a branch
 * cut.
 */
#include "runtime/cmath_module.h"

#include <cmath>

#include "runtime/convert.h"
#include "runtime/math_module.h"

namespace ob::rt {
namespace {

constexpr double kLarge = 4.4942328371557893e307;  // a quarter of the largest double
constexpr double kLogLarge = 708.3964185322641;
constexpr double kSqrtLarge = 6.703903964971298e153;
constexpr double kMinNormal = 2.2250738585072014e-308;
constexpr double kSqrtMinNormal = 1.4916681462400413e-154;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kLn4 = 1.3862943611198906;
constexpr double kLn10 = 2.302585092994046;
constexpr double kE = 2.718281828459045;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kMantissaLn2 = 36.7368005696771;  // 53 ln 2, undoing a scaling by 2^53

struct Complex {
  double re;
  double im;
};
using ComplexResult = Result<Complex>;

// (b, -a) of f(-y + ix): how the circular functions come from the hyperbolic ones.
template <class F>
ComplexResult through_hyperbolic(Complex z, F hyperbolic) {
  // This is -i * g(iz), the identity that links sin to sinh, and likewise tan, asin and atan to
  // their counterparts. An error from the hyperbolic function is passed on unchanged.
  OB_TRY(const Complex w, hyperbolic(Complex{-z.im, z.re}));
  return Complex{w.im, -w.re};
}

ComplexResult overflow_checked(Complex r) {
  if (std::isinf(r.re) || std::isinf(r.im)) return PyError::overflow();
  return r;
}

bool is_large(Complex z) {
  return std::fabs(z.re) > kLarge || std::fabs(z.im) > kLarge;
}

// log |z| + ln 4 for |z| beyond a quarter of the double range, without overflow.
double log_of_large_modulus_times_four(Complex z) {
  // Halving before hypot takes ln 2 off, so after adding ln 4 the result is log(2|z|), which acosh
  // and its relatives approach for huge arguments.
  return std::log(std::hypot(z.re / 2.0, z.im / 2.0)) + kLn4;
}

Complex complex_sqrt(Complex z) {
  // Zero has to leave early, because s would be 0 and d would become 0/0. Returning z.im itself
  // keeps the sign of a zero imaginary part.
  if (z.re == 0.0 && z.im == 0.0) return {0.0, z.im};
  const double mx = std::fabs(z.re);
  const double my = std::fabs(z.im);
  double s;
  if (mx < kMinNormal && my < kMinNormal) {
    // Scale subnormal moduli up by 2^53 so that hypot keeps its precision.
    const double sx = std::ldexp(mx, 53);
    // The root of a value scaled by 2^53 is too large by 2^26.5; taking off 2^27 also supplies the
    // division by sqrt(2) in s = sqrt((mx + |z|) / 2).
    s = std::ldexp(std::sqrt(sx + std::hypot(sx, std::ldexp(my, 53))), -27);
  } else {
    // Dividing by 8 keeps the sum in range for huge parts, and the factor 2 restores it. For 3+4i:
    // 0.375 + 0.625 = 1, so s = 2 and d = 4 / 4 = 1, giving 2+1i.
    s = 2.0 * std::sqrt(mx / 8.0 + std::hypot(mx / 8.0, my / 8.0));
  }
  const double d = my / (2.0 * s);
  if (z.re >= 0.0) return {s, std::copysign(d, z.im)};
  // For a negative real part s is the size of the imaginary part, so -3+4i gives 1+2i. copysign
  // reads the sign of a zero too, so -4+0i and -4-0i have opposite roots.
  return {d, std::copysign(s, z.im)};
}

ComplexResult complex_exp(Complex z) {
  if (z.re > kLogLarge) {
    // exp(710) alone overflows, yet with an imaginary part of pi/4 both results are about 1.58e308
    // and fit. Multiplying by the cosine or sine before kE keeps the intermediate product finite.
    const double l = std::exp(z.re - 1.0);
    return overflow_checked({std::cos(z.im) * l * kE, std::sin(z.im) * l * kE});
  }
  const double l = std::exp(z.re);
  return overflow_checked({std::cos(z.im) * l, std::sin(z.im) * l});
}

ComplexResult complex_log(Complex z) {
  const double mx = std::fabs(z.re);
  const double my = std::fabs(z.im);
  double re;
  if (mx > kLarge || my > kLarge) {
    re = std::log(std::hypot(mx / 2.0, my / 2.0)) + kLn2;
  } else if (mx < kMinNormal && my < kMinNormal) {
    // The logarithm has a pole at zero; this test must come before the scaled log, which would
    // return minus infinity.
    if (mx == 0.0 && my == 0.0) return math_domain_error();
    re = std::log(std::hypot(std::ldexp(mx, 53), std::ldexp(my, 53))) - kMantissaLn2;
  } else {
    const double h = std::hypot(mx, my);
    if (0.71 <= h && h <= 1.73) {
      // Near the unit circle log1p keeps the digits that log(h) would lose.
      const double am = mx > my ? mx : my;
      const double an = mx > my ? my : mx;
      // The argument is |z|^2 - 1, factored so that am near 1 does not cancel. For 1 + 1e-9i, h
      // rounds to 1 and log(h) would be 0, while this gives 5e-19.
      re = std::log1p(an * an + (am + 1.0) * (am - 1.0)) / 2.0;
    } else {
      re = std::log(h);
    }
  }
  return Complex{re, std::atan2(z.im, z.re)};
}

ComplexResult complex_log10(Complex z) {
  OB_TRY(const Complex l, complex_log(z));
  return Complex{l.re / kLn10, l.im / kLn10};
}

// cosh and sinh beyond LOG_LARGE take one factor e out so that the real-axis part does not
// overflow before the circular factor scales it down.
template <bool kCosh>
ComplexResult hyperbolic(Complex z) {
  double x = z.re;
  double scale = 1.0;
  if (std::fabs(z.re) > kLogLarge) {
    // x moves one unit towards zero whatever its sign, so the factor e in scale restores the size
    // for negative arguments as well.
    x = z.re - std::copysign(1.0, z.re);
    scale = kE;
  }
  const double even = std::cosh(x);
  const double odd = std::sinh(x);
  const Complex r = kCosh ? Complex{std::cos(z.im) * even, std::sin(z.im) * odd}
                          : Complex{std::cos(z.im) * odd, std::sin(z.im) * even};
  return overflow_checked({r.re * scale, r.im * scale});
}

ComplexResult complex_cosh(Complex z) {
  return hyperbolic<true>(z);
}
ComplexResult complex_sinh(Complex z) {
  return hyperbolic<false>(z);
}

ComplexResult complex_tanh(Complex z) {
  if (std::fabs(z.re) > kLogLarge) {
    // Out here tanh is 1 to double precision, and the imaginary part is taken from its exponential
    // tail because cosh may overflow and turn it into zero.
    return Complex{std::copysign(1.0, z.re),
                   4.0 * std::sin(z.im) * std::cos(z.im) * std::exp(-2.0 * std::fabs(z.re))};
  }
  const double tx = std::tanh(z.re);
  const double ty = std::tan(z.im);
  const double cx = 1.0 / std::cosh(z.re);
  const double txty = tx * ty;
  const double denom = 1.0 + txty * txty;
  // cx squared stands in for 1 - tx^2. At x = 20 tanh rounds to 1 and the difference would be 0,
  // while cx squared is about 1.7e-17.
  return Complex{tx * (1.0 + ty * ty) / denom, ((ty / denom) * cx) * cx};
}

ComplexResult complex_cos(Complex z) {
  // cos(z) equals cosh(iz) directly, so only the argument is rotated and not the result.
  return complex_cosh({-z.im, z.re});
}
ComplexResult complex_sin(Complex z) {
  return through_hyperbolic(z, complex_sinh);
}
ComplexResult complex_tan(Complex z) {
  return through_hyperbolic(z, complex_tanh);
}

ComplexResult complex_acos(Complex z) {
  if (is_large(z)) {
    const double magnitude = log_of_large_modulus_times_four(z);
    return Complex{std::atan2(std::fabs(z.im), z.re), std::signbit(z.im) ? magnitude : -magnitude};
  }
  // Negating z.im also flips a zero's sign, which picks the side of the cut. For 2+0i, s1 is 0-1i
  // and s2 about 1.732, so the result is 0 - 1.317i.
  const Complex s1 = complex_sqrt({1.0 - z.re, -z.im});
  const Complex s2 = complex_sqrt({1.0 + z.re, z.im});
  return Complex{2.0 * std::atan2(s1.re, s2.re), std::asinh(s2.re * s1.im - s2.im * s1.re)};
}

ComplexResult complex_acosh(Complex z) {
  if (is_large(z)) return Complex{log_of_large_modulus_times_four(z), std::atan2(z.im, z.re)};
  const Complex s1 = complex_sqrt({z.re - 1.0, z.im});
  const Complex s2 = complex_sqrt({z.re + 1.0, z.im});
  return Complex{std::asinh(s1.re * s2.re + s1.im * s2.im), 2.0 * std::atan2(s1.im, s2.re)};
}

ComplexResult complex_asinh(Complex z) {
  if (is_large(z)) {
    return Complex{std::copysign(log_of_large_modulus_times_four(z), z.re),
                   std::atan2(z.im, std::fabs(z.re))};
  }
  const Complex s1 = complex_sqrt({1.0 + z.im, -z.re});
  const Complex s2 = complex_sqrt({1.0 - z.im, z.re});
  return Complex{std::asinh(s1.re * s2.im - s2.re * s1.im), std::atan2(z.im, s1.re * s2.re - s1.im * s2.im)};
}

ComplexResult complex_asin(Complex z) {
  return through_hyperbolic(z, complex_asinh);
}

ComplexResult complex_atanh(Complex z) {
  if (z.re < 0.0) {
    // atanh is odd, so the formulas below need only handle a real part that is not negative. The
    // negated argument cannot come back here, so this recurses once at most.
    OB_TRY(const Complex w, complex_atanh({-z.re, -z.im}));
    return Complex{-w.re, -w.im};
  }
  const double my = std::fabs(z.im);
  if (z.re > kSqrtLarge || my > kSqrtLarge) {
    const double h = std::hypot(z.re / 2.0, z.im / 2.0);
    // The real part is x / |z|^2, divided by h twice because |z|^2 could overflow. For 1e200 this
    // gives 1e-200.
    return Complex{z.re / 4.0 / h / h, std::copysign(kHalfPi, z.im)};
  }
  // At x = 1 the general formula divides by my * my, which underflows for so small a part. Exactly
  // 1, and -1 through the negation above, is a pole and a domain error.
  if (z.re == 1.0 && my < kSqrtMinNormal) {
    if (my == 0.0) return math_domain_error();
    return Complex{-std::log(std::sqrt(my) / std::sqrt(std::hypot(my, 2.0))),
                   std::copysign(std::atan2(2.0, -my) / 2.0, z.im)};
  }
  const double one_minus_x = 1.0 - z.re;
  // For 0.5 the quotient is 2 / 0.25 = 8, and log1p(8) / 4 is about 0.5493.
  return Complex{std::log1p(4.0 * z.re / (one_minus_x * one_minus_x + my * my)) / 4.0,
                 -std::atan2(-2.0 * z.im, one_minus_x * (1.0 + z.re) - my * my) / 2.0};
}

ComplexResult complex_atan(Complex z) {
  return through_hyperbolic(z, complex_atanh);
}

struct ComplexFunction {
  std::string_view name;
  std::string_view computing;  // the function named when a non-finite argument is refused
  ComplexResult (*apply)(Complex);
};

// Names are matched exactly, in table order. sqrt is wrapped in a lambda because complex_sqrt
// cannot fail and returns a bare Complex, which does not fit the type of apply.
constexpr ComplexFunction kComplexFunctions[] = {
    {"exp", "exp", complex_exp},
    {"log", "log", complex_log},
    {"log10", "log", complex_log10},
    {"sqrt", "sqrt", [](Complex z) -> ComplexResult { return complex_sqrt(z); }},
    {"sin", "sinh", complex_sin},
    {"cos", "cosh", complex_cos},
    {"tan", "tanh", complex_tan},
    {"sinh", "sinh", complex_sinh},
    {"cosh", "cosh", complex_cosh},
    {"tanh", "tanh", complex_tanh},
    {"asin", "asinh", complex_asin},
    {"acos", "acos", complex_acos},
    {"atan", "atanh", complex_atan},
    {"asinh", "asinh", complex_asinh},
    {"acosh", "acosh", complex_acosh},
    {"atanh", "atanh", complex_atanh},
};

PyResult apply_complex_function(const ComplexFunction& function, Complex z) {
  // The kernels have no branches for infinities or NaN, so this check must precede the call. cos
  // of an infinity is reported under cosh.
  if (!std::isfinite(z.re) || !std::isfinite(z.im)) {
    return PyError::unsupported("cmath." + std::string(function.computing) +
                                " of an infinite or nan argument");
  }
  OB_TRY(const Complex r, function.apply(z));
  return PyValue::from_complex(r.re, r.im);
}

PyResult polar(Complex z) {
  const double modulus = norm_of_pair(z.re, z.im);
  // An infinite modulus is an overflow only when both parts were finite; an infinite input passes
  // through.
  if (std::isinf(modulus) && std::isfinite(z.re) && std::isfinite(z.im)) return PyError::overflow();
  return make_tuple({PyValue::from_float(modulus), PyValue::from_float(std::atan2(z.im, z.re))});
}

bool is_known(std::string_view name) {
  if (name == "phase" || name == "polar" || name == "isnan") return true;
  for (const ComplexFunction& function : kComplexFunctions) {
    if (function.name == name) return true;
  }
  return false;
}

}  // namespace

PyResult cmath_call(std::string_view name, const PyValue& value) {
  // The name is checked before the argument, so an unknown function is reported as such even when
  // the value is no number.
  if (!is_known(name)) return PyError::unsupported("cmath." + std::string(name));
  const auto pair = value_to_complex(value);
  if (!pair) return unsupported_operand(std::string(name).c_str());
  const Complex z{pair->first, pair->second};
  if (name == "phase") return PyValue::from_float(std::atan2(z.im, z.re));
  if (name == "polar") return polar(z);
  if (name == "isnan") return PyValue::from_bool(std::isnan(z.re) || std::isnan(z.im));
  for (const ComplexFunction& function : kComplexFunctions) {
    if (function.name == name) return apply_complex_function(function, z);
  }
  // Reached only if is_known accepts a name that nothing above handles; a new special name must be
  // added in both places.
  return PyError::unsupported("cmath." + std::string(name));
}

}  // namespace ob::rt
