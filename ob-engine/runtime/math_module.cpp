/*
 * Evaluates math functions on runtime values, mostly by converting to double, testing the domain,
 * calling the C++ library and wrapping the result. math_call picks one of three routes: rounding
 * names, which keep integers and fractions exact; logarithms of integers too large for a double;
 * and everything else, which goes through apply and its function table. The two-argument functions
 * convert both operands themselves. Failures travel as error results, with math_domain_error as
 * the common one.
 */
#include "runtime/math_module.h"

#include <cmath>

#include "runtime/convert.h"
#include "runtime/euclidean_norm.h"
#include "runtime/gamma_functions.h"
#include "runtime/number_builtins.h"

namespace ob::rt {
namespace {

PyResult from_double_result(const Result<double>& r) {
  if (!r) return r.error();
  return PyValue::from_float(r.value());
}

// ---- Logarithms of integers beyond the double range.

bool is_logarithm(std::string_view name) {
  return name == "log" || name == "log2" || name == "log10";
}

// f(x) = f(u) + m f(2) with x = u 2^m and u the nearest double to x / 2^m, in [0.5, 1).
PyResult huge_int_logarithm(std::string_view name, const BigInt& x) {
  // Only integers whose nearest double is infinite arrive here, so x is never zero and has at
  // least 1024 bits. That keeps the shift by m - 64 below positive.
  if (sgn(x) < 0) return math_domain_error();
  const mpz_srcptr z = x.get_mpz_t();
  // m is the bit length, so x lies in [2^(m-1), 2^m) and x / 2^m in [0.5, 1).
  auto m = static_cast<long>(mpz_sizeinbase(z, 2));
  // The top 64 bits with every lower bit folded into the last round exactly as x does.
  const auto dropped = static_cast<mp_bitcnt_t>(m - 64);
  BigInt top = x >> dropped;
  // A double keeps 53 of these 64 bits, so the last 11 decide the rounding. If they read
  // 10000000000, top alone is a tie and goes to even, although a set bit further down puts x above
  // the midpoint. Setting bit 0 records that.
  if (mpz_scan1(z, 0) < dropped) mpz_setbit(top.get_mpz_t(), 0);
  double u = std::ldexp(bigint_to_double_nearest(top), -64);
  // Rounding can carry to the next power of two: 64 one-bits become 2^64, so u is 1.0. Halving u
  // and raising m leaves u 2^m the same and u back in its range.
  if (u == 1.0) {
    u = 0.5;
    ++m;
  }
  const auto dm = static_cast<double>(m);
  if (name == "log") return PyValue::from_float(std::log(u) + dm * std::log(2.0));
  if (name == "log10") return PyValue::from_float(std::log10(u) + dm * 0.3010299956639812);
  // For x = 2^2000, m is 2001 and u is 0.5, so the result is -1 + 2001 = 2000.
  return PyValue::from_float(std::log2(u) + dm);
}

// ---- floor, ceil, trunc.

enum class Rounding { Floor, Ceil, Trunc };

// An empty result tells math_call that the name is not a rounding function and the other routes
// apply.
std::optional<Rounding> rounding_of(std::string_view name) {
  if (name == "floor") return Rounding::Floor;
  if (name == "ceil") return Rounding::Ceil;
  if (name == "trunc") return Rounding::Trunc;
  return std::nullopt;
}

// Divides numerator by denominator in integers, so no precision is lost to a double. For -7/2
// floor gives -4, while ceil and trunc give -3.
PyResult round_fraction(const Rational& q, Rounding how) {
  BigInt r;
  switch (how) {
    case Rounding::Floor: mpz_fdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t()); break;
    case Rounding::Ceil: mpz_cdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t()); break;
    case Rounding::Trunc: mpz_tdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t()); break;
  }
  return PyValue::from_bigint(std::move(r));
}

PyResult round_to_integer(const PyValue& x, Rounding how) {
  // Integers return before any conversion to double, which would round large ones. A bool is not
  // caught here and takes the float path below.
  if (x.is(Kind::Int) || x.is(Kind::BigInt)) return x;
  if (x.is(Kind::Fraction)) return round_fraction(x.as_fraction(), how);
  OB_TRY(const double v, value_to_float(x));
  // Neither a NaN nor an infinity has an integer value, so both must leave before float_to_int,
  // each with its own kind of error.
  if (std::isnan(v)) return PyError::value("cannot convert float NaN to integer");
  if (std::isinf(v)) return PyError::overflow();
  switch (how) {
    case Rounding::Floor: return float_to_int(std::floor(v));
    case Rounding::Ceil: return float_to_int(std::ceil(v));
    default: return float_to_int(std::trunc(v));
  }
}

// ---- The one-argument functions of a double.

// Where a function is defined. A NaN passes every test but that of asin and acos.
enum class Domain {
  Everywhere,
  FiniteResult,  // a finite argument must give neither an infinity (Overflow) nor a NaN
  Positive,
  AboveMinusOne,
  NotNegative,
  Finite,
  UnitInterval,
  AtLeastOne,
  InsideUnitInterval,
};

// The negated comparisons are deliberate: any comparison with NaN is false, so !(x <= 0.0) lets
// NaN through, where x > 0.0 would turn log(NaN) into a domain error. Negative zero passes
// NotNegative but fails Positive. FiniteResult falls to the default because it is judged on the
// result, in apply_double_function.
bool in_domain(Domain domain, double x) {
  switch (domain) {
    case Domain::Positive: return !(x <= 0.0);
    case Domain::AboveMinusOne: return !(x <= -1.0);
    case Domain::NotNegative: return !(x < 0.0);
    case Domain::Finite: return !std::isinf(x);
    case Domain::UnitInterval: return std::fabs(x) <= 1.0;
    case Domain::AtLeastOne: return !(x < 1.0);
    case Domain::InsideUnitInterval: return !(std::fabs(x) >= 1.0);
    default: return true;
  }
}

struct DoubleFunction {
  std::string_view name;
  Domain domain;
  double (*apply)(double);
};

// The captureless lambdas select the double overload of each library function and convert to the
// plain pointer held in the row.
constexpr DoubleFunction kDoubleFunctions[] = {
    {"sqrt", Domain::NotNegative, [](double x) { return std::sqrt(x); }},
    {"exp", Domain::FiniteResult, [](double x) { return std::exp(x); }},
    {"expm1", Domain::FiniteResult, [](double x) { return std::expm1(x); }},
    {"sinh", Domain::FiniteResult, [](double x) { return std::sinh(x); }},
    {"cosh", Domain::FiniteResult, [](double x) { return std::cosh(x); }},
    {"log", Domain::Positive, [](double x) { return std::log(x); }},
    {"log2", Domain::Positive, [](double x) { return std::log2(x); }},
    {"log10", Domain::Positive, [](double x) { return std::log10(x); }},
    {"log1p", Domain::AboveMinusOne, [](double x) { return std::log1p(x); }},
    {"sin", Domain::Finite, [](double x) { return std::sin(x); }},
    {"cos", Domain::Finite, [](double x) { return std::cos(x); }},
    {"tan", Domain::Finite, [](double x) { return std::tan(x); }},
    {"asin", Domain::UnitInterval, [](double x) { return std::asin(x); }},
    {"acos", Domain::UnitInterval, [](double x) { return std::acos(x); }},
    {"acosh", Domain::AtLeastOne, [](double x) { return std::acosh(x); }},
    {"atanh", Domain::InsideUnitInterval, [](double x) { return std::atanh(x); }},
    {"atan", Domain::Everywhere, [](double x) { return std::atan(x); }},
    {"tanh", Domain::Everywhere, [](double x) { return std::tanh(x); }},
    {"asinh", Domain::Everywhere, [](double x) { return std::asinh(x); }},
    {"erf", Domain::Everywhere, [](double x) { return std::erf(x); }},
    {"erfc", Domain::Everywhere, [](double x) { return std::erfc(x); }},
    {"fabs", Domain::Everywhere, [](double x) { return std::fabs(x); }},
    {"radians", Domain::Everywhere, [](double x) { return x * 0.017453292519943295; }},
    {"degrees", Domain::Everywhere, [](double x) { return x * 57.29577951308232; }},
};

PyResult apply_double_function(const DoubleFunction& function, double x) {
  if (!in_domain(function.domain, x)) return math_domain_error();
  const double r = function.apply(x);
  // Only a finite argument can overflow: exp(1000) is an error, while exp of infinity returns
  // infinity.
  if (function.domain == Domain::FiniteResult && std::isfinite(x)) {
    if (std::isinf(r)) return PyError::overflow();
    if (std::isnan(r)) return math_domain_error();
  }
  return PyValue::from_float(r);
}

// Looks in the table first, then tries the names that do not fit its shape: the gamma functions
// can fail by themselves, and the is... tests return a bool.
PyResult apply(std::string_view name, double x) {
  for (const DoubleFunction& function : kDoubleFunctions) {
    if (function.name == name) return apply_double_function(function, x);
  }
  if (name == "gamma") return from_double_result(gamma_of(x));
  if (name == "lgamma") return from_double_result(lgamma_of(x));
  if (name == "isnan") return PyValue::from_bool(std::isnan(x));
  if (name == "isinf") return PyValue::from_bool(std::isinf(x));
  if (name == "isfinite") return PyValue::from_bool(std::isfinite(x));
  return PyError::unsupported("math." + std::string(name));
}

}  // namespace

PyError math_domain_error() {
  return PyError::value("math domain error");
}

PyResult math_call(std::string_view name, const PyValue& x) {
  // Has to precede the conversion below, so that integers and fractions reach the exact code
  // unrounded.
  if (const auto how = rounding_of(name)) return round_to_integer(x, *how);
  // A BigInt that still fits the double range takes the ordinary path through the table.
  if (x.is(Kind::BigInt) && is_logarithm(name) && std::isinf(bigint_to_double_nearest(x.as_bigint()))) {
    return huge_int_logarithm(name, x.as_bigint());
  }
  OB_TRY(const double v, value_to_float(x));
  return apply(name, v);
}

PyResult math_atan2(const PyValue& y, const PyValue& x) {
  OB_TRY(const double yv, value_to_float(y));
  OB_TRY(const double xv, value_to_float(x));
  return PyValue::from_float(std::atan2(yv, xv));
}

PyResult math_fmod(const PyValue& x, const PyValue& y) {
  OB_TRY(const double xv, value_to_float(x));
  OB_TRY(const double yv, value_to_float(y));
  // Tested before the call because std::fmod would return NaN for a zero divisor. It also matches
  // -0.0 and applies whatever x is, NaN included.
  if (yv == 0.0) return math_domain_error();
  // C99 Annex F: an infinite x gives NaN, an infinite y leaves a finite x unchanged.
  return PyValue::from_float(std::fmod(xv, yv));
}

// Passes absolute values and their maximum to euclidean_norm. For 3 and -4 these are 3, 4 and 4,
// and the norm is 5; two zeros give a maximum of 0.
double norm_of_pair(double x, double y) {
  const double magnitudes[2] = {std::fabs(x), std::fabs(y)};
  // NaN never becomes the maximum; the norm looks for it among the coordinates.
  double max = 0.0;
  for (double m : magnitudes) {
    if (m > max) max = m;
  }
  return euclidean_norm(magnitudes, 2, max);
}

PyResult math_hypot(const PyValue& x, const PyValue& y) {
  OB_TRY(const double xv, value_to_float(x));
  OB_TRY(const double yv, value_to_float(y));
  return PyValue::from_float(norm_of_pair(xv, yv));
}

}  // namespace ob::rt
