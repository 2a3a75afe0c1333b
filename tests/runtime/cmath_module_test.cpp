/*
 * Calls cmath_call by function name with one argument and compares the outcome, written as text,
 * with the expected text. Each table goes through expect_calls to expect_module_calls, and
 * as_complex, as_float, refused and the error constants supply the expected side. Signs of zero
 * matter in many rows, because they choose the side of a branch cut.
 */
#include "runtime/cmath_module.h"

#include <gtest/gtest.h>

#include <limits>

#include "math_result_text.h"
#include "test_values.h"

namespace ob::rt {
namespace cmath_module_test {

using namespace test_values;

const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// The name given here is the one the message carries, which is not in every row the function
// called: refused("cosh") is the answer expected from cos.
std::string refused(const char* function) {
  return "Unsupported(\"cmath." + std::string(function) + " of an infinite or nan argument\")";
}

// Fixes the module function, so the tables need just name, argument and outcome.
void expect_calls(const std::vector<NamedCall>& cases) {
  expect_module_calls(cmath_call, cases);
}

TEST(CmathCall, ExponentialAndLogarithm) {
  // exp of pi times j keeps an imaginary part of 1.22e-16, as the double nearest pi is not pi
  // itself. Zero has no logarithm, whatever its signs, and atanh has poles at 1 and -1. Close to a
  // pole the result is finite: for 1 + 1e-200j the real part is ln(2 / 1e-200) / 2 = 230.605. atan
  // fails at 1j because it corresponds to atanh at such a pole.
  expect_calls({
      {"exp", PyValue::from_int(0), as_complex(1.0, 0.0)},
      {"exp", c(0.0, 3.141592653589793), as_complex(-1.0, 1.2246467991473532e-16)},
      {"exp", PyValue::from_int(800), kOverflow},
      // exp(710) alone overflows; one factor e taken out keeps both parts finite
      {"exp", c(710.0, 3.141592653589793 / 4), as_complex(1.5796728482882015e+308, 1.579672848288201e+308)},
      {"log", PyValue::from_int(0), kDomain},
      {"log", c(-0.0, -0.0), kDomain},
      {"log10", PyValue::from_float(0.0), kDomain},
      {"log", PyValue::from_int(-1), as_complex(0.0, 3.141592653589793)},
      {"log", PyValue::from_float(1e-310), as_complex(-713.8013788281542, 0.0)},
      {"log", PyValue::from_rational(Rational(1, 2)), as_complex(-0.6931471805599453, 0.0)},
      {"sqrt", PyValue::from_int(-4), as_complex(0.0, 2.0)},
      {"sqrt", c(-4.0, -0.0), as_complex(0.0, -2.0)},
      {"sqrt", c(0.0, -0.0), as_complex(0.0, -0.0)},
      {"sqrt", c(-0.0, 0.0), as_complex(0.0, 0.0)},
      {"atanh", PyValue::from_int(1), kDomain},
      {"atanh", c(-1.0, -0.0), kDomain},
      {"atanh", c(1.0, 1e-200), as_complex(230.60508288968455, 0.7853981633974483)},
      {"atan", c(0.0, 1.0), kDomain},
  });
}

// Values on both sides of each branch cut (signed zeros), the rescaled branches for huge
// and tiny arguments, and the overflow of the hyperbolic functions.
TEST(CmathCall, BranchCutsAndScaledBranches) {
  // On a cut the sign of the zero imaginary part decides: sqrt(-2 + 0j) is 1.414j, and with -0.0
  // it is -1.414j. For 1e308 + 1e308j the modulus 1.41e308 still fits a double, but adding the
  // real part to it would not, so sqrt has to scale. cosh at 710 is similar: e**710 is too large,
  // half of it is not. At 711 even half is too large, which is why cos of 711j overflows. tanh has
  // no such limit and settles at 1 or -1, with a signed zero beside it.
  expect_calls({
      {"sqrt", c(-2.0, 0.0), as_complex(0.0, 1.4142135623730951)},
      {"sqrt", c(-2.0, -0.0), as_complex(0.0, -1.4142135623730951)},
      {"sqrt", c(1e+308, 1e+308), as_complex(1.09868411346781e+154, 4.5508986056222734e+153)},
      {"sqrt", c(1e-310, 1e-310), as_complex(1.0986841134678082e-155, 4.550898605622267e-156)},
      {"sqrt", c(-1e-310, -5e-324), as_complex(2.4703282292062363e-169, -9.999999999999986e-156)},
      {"log", c(-2.0, 0.0), as_complex(0.6931471805599453, 3.141592653589793)},
      {"log", c(-2.0, -0.0), as_complex(0.6931471805599453, -3.141592653589793)},
      {"log", c(1e+308, -1e+308), as_complex(709.542782232446, -0.7853981633974483)},
      {"log", c(0.6, 0.8), as_complex(2.7755575615628914e-17, 0.9272952180016123)},
      {"log", c(3.5, 0.5), as_complex(1.2628643221541278, 0.14189705460416394)},
      {"log", c(1e-310, -1e-312), as_complex(-713.801328830654, -0.009999666686649923)},
      {"log10", c(-100.0, 0.0), as_complex(2.0, 1.3643763538418412)},
      {"acos", c(2.0, 0.0), as_complex(0.0, -1.3169578969248166)},
      {"acos", c(2.0, -0.0), as_complex(0.0, 1.3169578969248166)},
      {"acos", c(1e+308, 1e+308), as_complex(0.7853981633974483, -710.235929413006)},
      {"acos", c(-1e+308, -1e+308), as_complex(2.356194490192345, 710.235929413006)},
      {"asin", c(-2.0, 0.0), as_complex(-1.5707963267948966, 1.3169578969248166)},
      {"asin", c(-2.0, -0.0), as_complex(-1.5707963267948966, -1.3169578969248166)},
      {"asin", c(0.3, 0.7), as_complex(0.2457320061010797, 0.6703367429877897)},
      {"atanh", c(2.0, 0.0), as_complex(0.5493061443340549, 1.5707963267948966)},
      {"atanh", c(2.0, -0.0), as_complex(0.5493061443340549, -1.5707963267948966)},
      {"atanh", c(-0.5, 0.0), as_complex(-0.5493061443340549, 0.0)},
      {"atanh", c(1e+200, -1e+200), as_complex(5e-201, -1.5707963267948966)},
      {"atanh", c(1.0, -1e-200), as_complex(230.60508288968455, -0.7853981633974483)},
      {"atanh", c(-1.0, 1e-200), as_complex(-230.60508288968455, 0.7853981633974483)},
      {"atan", c(0.0, 2.0), as_complex(1.5707963267948966, 0.5493061443340549)},
      {"atan", c(-0.0, 2.0), as_complex(-1.5707963267948966, 0.5493061443340549)},
      {"atan", c(0.0, -2.0), as_complex(1.5707963267948966, -0.5493061443340549)},
      {"acosh", c(-2.0, 0.0), as_complex(1.3169578969248166, 3.141592653589793)},
      {"acosh", c(-2.0, -0.0), as_complex(1.3169578969248166, -3.141592653589793)},
      {"acosh", c(-1e+308, 1e+308), as_complex(710.235929413006, 2.356194490192345)},
      {"asinh", c(0.0, 2.0), as_complex(1.3169578969248166, 1.5707963267948966)},
      {"asinh", c(-0.0, 2.0), as_complex(-1.3169578969248166, 1.5707963267948966)},
      {"asinh", c(-1e+308, 1e+308), as_complex(-710.235929413006, 0.7853981633974483)},
      {"asinh", c(1e+308, -1e+308), as_complex(710.235929413006, -0.7853981633974483)},
      {"exp", c(0.3, 0.7), as_complex(1.0324289629116616, 0.8696029191140402)},
      {"cosh", c(710.0, 0.5), as_complex(9.802574250689392e+307, 5.355170720030244e+307)},
      {"sinh", c(-710.0, 0.5), as_complex(-9.802574250689392e+307, 5.355170720030244e+307)},
      {"tanh", c(0.3, 0.7), as_complex(0.4697051659675581, 0.72703718624352)},
      {"tanh", c(800.0, 1.0), as_complex(1.0, 0.0)},
      {"tanh", c(-800.0, -1.0), as_complex(-1.0, -0.0)},
      {"sin", c(0.3, 0.7), as_complex(0.37092780393896435, 0.7247026904232853)},
      {"cos", c(0.3, 0.7), as_complex(1.199108751098743, -0.22417681233754289)},
      {"tan", c(0.3, 0.7), as_complex(0.18971709151908692, 0.6398359302631801)},
      {"tan", c(1.0, 800.0), as_complex(0.0, 1.0)},
      {"sinh", c(1000.0, 0.0), kOverflow},
      {"cos", c(0.0, 711.0), kOverflow},
      {"sin", c(1.0, -800.0), kOverflow},
  });
}

TEST(CmathCall, NonFiniteArgumentsAreRefused) {
  // One infinite or nan part is enough for a refusal. Several rows expect another function's name:
  // cos z equals cosh of jz, and sin, tan, asin and atan are likewise tied to their hyperbolic
  // partners, while log10 answers as log. acos and sqrt answer under their own names.
  expect_calls({
      {"exp", c(kInf, 0.0), refused("exp")},
      {"cos", c(kNan, 0.0), refused("cosh")},
      {"sin", c(0.0, kInf), refused("sinh")},
      {"tan", c(kNan, kNan), refused("tanh")},
      {"asin", c(1.0, kNan), refused("asinh")},
      {"atan", c(-kInf, 1.0), refused("atanh")},
      {"log10", PyValue::from_float(kInf), refused("log")},
      {"acos", c(kNan, 0.0), refused("acos")},
      {"sqrt", PyValue::from_float(-kInf), refused("sqrt")},
  });
}

TEST(CmathCall, PhasePolarAndIsnan) {
  // These three accept infinite and nan parts. An infinite part makes the modulus infinite even
  // beside a nan, though the phase is then nan. For -inf + inf j the phase is 3/4 of pi, 2.356.
  // polar still overflows on finite parts of 1.5e308, whose modulus would be 2.12e308. isnan is
  // true if either part is nan, and infinity is not nan.
  expect_calls({
      {"phase", PyValue::from_int(-1), as_float(3.141592653589793)},
      {"phase", c(-1.0, -0.0), as_float(-3.141592653589793)},
      {"phase", c(kInf, kNan), as_float(kNan)},
      {"phase", c(-kInf, kInf), as_float(2.356194490192345)},
      {"polar", c(3.0, 4.0), "tuple float 5 float 0.9272952180016122"},
      {"polar", c(1.5e308, 1.5e308), kOverflow},
      {"polar", c(kNan, kInf), "tuple float inf float nan"},
      {"polar", c(kNan, 1.0), "tuple float nan float nan"},
      {"polar", c(-2.0, -0.0), "tuple float 2 float -3.141592653589793"},
      {"isnan", c(0.0, kNan), "bool True"},
      {"isnan", c(kInf, 0.0), "bool False"},
      {"isnan", PyValue::from_int(3), "bool False"},
  });
}

TEST(CmathCall, NamesAndArguments) {
  // The name is judged before the argument: foo with a str gives the same error as foo with an
  // int. For known names an argument that can't be read as a complex is a type error, and 2**1100
  // counts as one because it exceeds the largest double.
  expect_calls({
      {"foo", PyValue::from_int(1), "Unsupported(\"cmath.foo\")"},
      {"foo", make_str("x"), "Unsupported(\"cmath.foo\")"},
      {"phase", make_str("x"), "Type(\"unsupported operand for phase\")"},
      {"exp", PyValue::none(), "Type(\"unsupported operand for exp\")"},
      // a big int beyond the double range has no complex reading
      {"sqrt", PyValue::from_bigint(BigInt(1) << 1100), "Type(\"unsupported operand for sqrt\")"},
  });
}

}  // namespace cmath_module_test
}  // namespace ob::rt
