#pragma once
// Formulas written as formulas in procedure bodies. An expression over runtime values
//
//     eval((fact(2 * n - k) * fact(n)) / (fact(2 * n) * fact(k) * fact(n - k)))
//
// builds a small tree that runs the runtime's own operations when it is evaluated, strictly
// left to right as Python evaluates the same text, and stops at the first error. So the
// operand kinds (2 is an int, 2.0 a float), the results, the work meter's steps and the first
// error's kind and text are those of the explicit calls, failing paths included: C++ leaves
// the order of operands unspecified, which is why nothing is computed while the tree is built.
//
// A body opts in with `using namespace formula;`. Operands are runtime values (held by
// reference, so the tree must be evaluated in the statement that builds it), C++ integers
// (runtime ints) and doubles (runtime floats), and other formulas; a constant part made only of
// C++ numbers is written with lit() (see there). Chained comparisons are refused at compile
// time: write Python's `a < b < c` as `a < b && b < c`.

#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/input_checks.h"
#include "runtime/arithmetic.h"
#include "runtime/cmath_module.h"
#include "runtime/compare.h"
#include "runtime/fraction.h"
#include "runtime/items.h"  // z.real, z.imag
#include "runtime/iteration_builtins.h"
#include "runtime/math_module.h"
#include "runtime/number_builtins.h"
#include "runtime/power.h"
#include "runtime/value.h"

namespace ob::control::formula {

// ---- Leaves.

struct ValueRef {
  const rt::PyValue* value;
  rt::PyResult eval() const { return *value; }
};
struct OwnedValue {
  rt::PyValue value;
  rt::PyResult eval() const { return value; }
};
struct IntLiteral {
  std::int64_t number;
  rt::PyResult eval() const { return rt::PyValue::from_int(number); }
};
struct FloatLiteral {
  double number;
  rt::PyResult eval() const { return rt::PyValue::from_float(number); }
};

// ---- Inner nodes: each evaluates its operands in order and applies one runtime operation. The
// left operand's error ends the formula before the right operand runs.

template <class Op, class A>
struct Unary {
  A operand;
  rt::PyResult eval() const {
    OB_TRY(rt::PyValue a, operand.eval());
    return Op::apply(a);
  }
};
template <class Op, class A, class B>
struct Binary {
  A left;
  B right;
  rt::PyResult eval() const {
    OB_TRY(rt::PyValue a, left.eval());
    OB_TRY(rt::PyValue b, right.eval());
    return Op::apply(a, b);
  }
};

// ---- Which C++ values are operands, and the leaf or node each becomes.

template <class T>
struct IsNode : std::false_type {};
template <class Op, class A>
struct IsNode<Unary<Op, A>> : std::true_type {};
template <class Op, class A, class B>
struct IsNode<Binary<Op, A, B>> : std::true_type {};
template <>
struct IsNode<ValueRef> : std::true_type {};
template <>
struct IsNode<OwnedValue> : std::true_type {};
template <>
struct IsNode<IntLiteral> : std::true_type {};
template <>
struct IsNode<FloatLiteral> : std::true_type {};

template <class T>
concept Formula = IsNode<std::remove_cvref_t<T>>::value;
template <class T>
concept Value = std::same_as<std::remove_cvref_t<T>, rt::PyValue>;
// bool is left out on purpose: Python's True is not the int 1 in every operation.
template <class T>
concept Number = (std::integral<std::remove_cvref_t<T>> && !std::same_as<std::remove_cvref_t<T>, bool>) ||
                 std::floating_point<std::remove_cvref_t<T>>;
template <class T>
concept Operand = Formula<T> || Value<T> || Number<T>;
// At least one side must be a runtime value or a formula, so plain C++ arithmetic stays as it is.
template <class A, class B>
concept Operands = Operand<A> && Operand<B> &&(Formula<A> || Formula<B> || Value<A> || Value<B>);

template <class T>
auto leaf(T&& x) {
  using Plain = std::remove_cvref_t<T>;
  if constexpr (Formula<T>) {
    return Plain(std::forward<T>(x));
  } else if constexpr (Value<T> && std::is_lvalue_reference_v<T>) {
    return ValueRef{&x};
  } else if constexpr (Value<T>) {
    return OwnedValue{std::move(x)};
  } else if constexpr (std::integral<Plain>) {
    return IntLiteral{static_cast<std::int64_t>(x)};
  } else {
    return FloatLiteral{static_cast<double>(x)};
  }
}

template <class T>
using LeafOf = decltype(leaf(std::declval<T>()));

template <class Op, class A>
Unary<Op, LeafOf<A>> make_node(A&& a) {
  return {leaf(std::forward<A>(a))};
}
template <class Op, class A, class B>
Binary<Op, LeafOf<A>, LeafOf<B>> make_node(A&& a, B&& b) {
  return {leaf(std::forward<A>(a)), leaf(std::forward<B>(b))};
}

// A C++ number as a formula of its own. Two C++ numbers never make a formula: C++ computes
// `4.0 / 3` itself, without the runtime's work step, and `1 / 2` as 0 where Python gives 0.5.
// A constant part of a formula is therefore written `lit(4.0) / 3`.
template <class T>
requires Number<T>
auto lit(T number) {
  return leaf(number);
}

// ---- The operations.

namespace op {

inline rt::PyResult as_bool_value(rt::Result<bool> r) {
  if (!r.ok()) return std::move(r).error();
  return rt::PyValue::from_bool(r.value());
}

#define OB_FORMULA_UNARY(Name, call)                                 \
  struct Name {                                                      \
    static rt::PyResult apply(const rt::PyValue& a) { return call; } \
  };
#define OB_FORMULA_BINARY(Name, call)                                                      \
  struct Name {                                                                            \
    static rt::PyResult apply(const rt::PyValue& a, const rt::PyValue& b) { return call; } \
  };

OB_FORMULA_BINARY(Add, rt::value_add(a, b))
OB_FORMULA_BINARY(Sub, rt::value_sub(a, b))
OB_FORMULA_BINARY(Mul, rt::value_mul(a, b))
OB_FORMULA_BINARY(TrueDiv, rt::value_truediv(a, b))
OB_FORMULA_BINARY(FloorDiv, rt::value_floordiv(a, b))
OB_FORMULA_BINARY(Mod, rt::value_mod(a, b))
OB_FORMULA_BINARY(Pow, rt::value_pow(a, b))
OB_FORMULA_UNARY(Neg, rt::value_neg(a))
// a > b is b < a and a >= b is b <= a, as Python reflects them for numbers.
OB_FORMULA_BINARY(Less, as_bool_value(rt::value_lt(a, b)))
OB_FORMULA_BINARY(LessEqual, as_bool_value(rt::value_le(a, b)))
OB_FORMULA_BINARY(Greater, as_bool_value(rt::value_lt(b, a)))
OB_FORMULA_BINARY(GreaterEqual, as_bool_value(rt::value_le(b, a)))
OB_FORMULA_UNARY(Not, rt::PyValue::from_bool(!rt::value_truthy(a)))
OB_FORMULA_UNARY(Abs, rt::builtin_abs(a))
OB_FORMULA_UNARY(Float, rt::builtin_float(a))
OB_FORMULA_UNARY(Int, rt::builtin_int(a))
OB_FORMULA_UNARY(Factorial, rt::math_factorial(a))
OB_FORMULA_UNARY(Real, rt::value_real(a))
OB_FORMULA_UNARY(Imag, rt::value_imag(a))
OB_FORMULA_BINARY(Atan2, rt::math_atan2(a, b))
OB_FORMULA_BINARY(Hypot, rt::math_hypot(a, b))
OB_FORMULA_BINARY(Fmod, rt::math_fmod(a, b))
OB_FORMULA_BINARY(Complex, rt::builtin_complex({a, b}))
OB_FORMULA_BINARY(Min, rt::builtin_min_max({a, b}, false))
OB_FORMULA_BINARY(Max, rt::builtin_min_max({a, b}, true))
OB_FORMULA_BINARY(Fraction, rt::builtin_fraction({a, b}))
OB_FORMULA_UNARY(ToFraction, rt::builtin_fraction({a}))

#undef OB_FORMULA_UNARY
#undef OB_FORMULA_BINARY

// math.<name> and cmath.<name> of one argument; the name is part of the type so that the
// node stays as small as its operand.
template <const std::string_view& Name>
struct MathCall {
  static rt::PyResult apply(const rt::PyValue& x) { return rt::math_call(Name, x); }
};
template <const std::string_view& Name>
struct CmathCall {
  static rt::PyResult apply(const rt::PyValue& z) { return rt::cmath_call(Name, z); }
};

}  // namespace op

// Python's `and` and `or` give an operand, not a bool, and skip the right operand when the
// left one decides.
template <class L, class R, bool KeepWhenTruthy>
struct ShortCircuit {
  L left;
  R right;
  rt::PyResult eval() const {
    OB_TRY(rt::PyValue a, left.eval());
    if (rt::value_truthy(a) == KeepWhenTruthy) return a;
    return right.eval();
  }
};
template <class L, class R, bool K>
struct IsNode<ShortCircuit<L, R, K>> : std::true_type {};

template <class T>
struct IsComparison : std::false_type {};
template <class A, class B>
struct IsComparison<Binary<op::Less, A, B>> : std::true_type {};
template <class A, class B>
struct IsComparison<Binary<op::LessEqual, A, B>> : std::true_type {};
template <class A, class B>
struct IsComparison<Binary<op::Greater, A, B>> : std::true_type {};
template <class A, class B>
struct IsComparison<Binary<op::GreaterEqual, A, B>> : std::true_type {};
// C++ reads a < b < c as (a < b) < c, Python as a < b and b < c.
template <class A, class B>
concept NotChained =
    !IsComparison<std::remove_cvref_t<A>>::value && !IsComparison<std::remove_cvref_t<B>>::value;

// ---- Operators and functions.

template <class A, class B>
requires Operands<A, B>
auto operator+(A&& a, B&& b) {
  return make_node<op::Add>(std::forward<A>(a), std::forward<B>(b));
}
template <class A, class B>
requires Operands<A, B>
auto operator-(A&& a, B&& b) {
  return make_node<op::Sub>(std::forward<A>(a), std::forward<B>(b));
}
template <class A, class B>
requires Operands<A, B>
auto operator*(A&& a, B&& b) {
  return make_node<op::Mul>(std::forward<A>(a), std::forward<B>(b));
}
// Python's / (true division).
template <class A, class B>
requires Operands<A, B>
auto operator/(A&& a, B&& b) {
  return make_node<op::TrueDiv>(std::forward<A>(a), std::forward<B>(b));
}
template <class A, class B>
requires Operands<A, B>
auto operator%(A&& a, B&& b) {
  return make_node<op::Mod>(std::forward<A>(a), std::forward<B>(b));
}
template <class A>
requires(Formula<A> || Value<A>) auto operator-(A&& a) {
  return make_node<op::Neg>(std::forward<A>(a));
}
template <class A, class B>
requires Operands<A, B> && NotChained<A, B>
auto operator<(A&& a, B&& b) {
  return make_node<op::Less>(std::forward<A>(a), std::forward<B>(b));
}
template <class A, class B>
requires Operands<A, B> && NotChained<A, B>
auto operator<=(A&& a, B&& b) {
  return make_node<op::LessEqual>(std::forward<A>(a), std::forward<B>(b));
}
template <class A, class B>
requires Operands<A, B> && NotChained<A, B>
auto operator>(A&& a, B&& b) {
  return make_node<op::Greater>(std::forward<A>(a), std::forward<B>(b));
}
template <class A, class B>
requires Operands<A, B> && NotChained<A, B>
auto operator>=(A&& a, B&& b) {
  return make_node<op::GreaterEqual>(std::forward<A>(a), std::forward<B>(b));
}
// Python's `and` / `or` / `not`.
template <class A, class B>
requires Formula<A> && Formula<B>
auto operator&&(A&& a, B&& b) {
  return ShortCircuit<LeafOf<A>, LeafOf<B>, false>{leaf(std::forward<A>(a)), leaf(std::forward<B>(b))};
}
template <class A, class B>
requires Formula<A> && Formula<B>
auto operator||(A&& a, B&& b) {
  return ShortCircuit<LeafOf<A>, LeafOf<B>, true>{leaf(std::forward<A>(a)), leaf(std::forward<B>(b))};
}
template <class A>
requires Formula<A>
auto operator!(A&& a) {
  return make_node<op::Not>(std::forward<A>(a));
}

// a ** b, a // b.
template <class A, class B>
requires Operands<A, B>
auto pow(A&& a, B&& b) {
  return make_node<op::Pow>(std::forward<A>(a), std::forward<B>(b));
}
template <class A, class B>
requires Operands<A, B>
auto floordiv(A&& a, B&& b) {
  return make_node<op::FloorDiv>(std::forward<A>(a), std::forward<B>(b));
}

#define OB_FORMULA_FUNCTION_1(name, Op)       \
  template <class A>                          \
  requires Operand<A>                         \
  auto name(A&& a) {                          \
    return make_node<Op>(std::forward<A>(a)); \
  }
#define OB_FORMULA_FUNCTION_2(name, Op)                           \
  template <class A, class B>                                     \
  requires Operand<A> && Operand<B>                               \
  auto name(A&& a, B&& b) {                                       \
    return make_node<Op>(std::forward<A>(a), std::forward<B>(b)); \
  }

// abs(), float(), int(), math.factorial(), Fraction(x) (a float exactly).
OB_FORMULA_FUNCTION_1(abs, op::Abs)
OB_FORMULA_FUNCTION_1(to_float, op::Float)
OB_FORMULA_FUNCTION_1(fraction, op::ToFraction)
OB_FORMULA_FUNCTION_1(to_int, op::Int)
OB_FORMULA_FUNCTION_1(fact, op::Factorial)
// z.real, z.imag.
OB_FORMULA_FUNCTION_1(real, op::Real)
OB_FORMULA_FUNCTION_1(imag, op::Imag)
// math.atan2(y, x), math.hypot(x, y), math.fmod(x, y), complex(re, im), Fraction(p, q),
// min(a, b), max(a, b).
OB_FORMULA_FUNCTION_2(atan2, op::Atan2)
OB_FORMULA_FUNCTION_2(hypot, op::Hypot)
OB_FORMULA_FUNCTION_2(fmod, op::Fmod)
OB_FORMULA_FUNCTION_2(complex, op::Complex)
OB_FORMULA_FUNCTION_2(fraction, op::Fraction)
OB_FORMULA_FUNCTION_2(min, op::Min)
OB_FORMULA_FUNCTION_2(max, op::Max)

namespace names {
inline constexpr std::string_view sqrt = "sqrt", exp = "exp", expm1 = "expm1", log = "log", log10 = "log10",
                                  log1p = "log1p", log2 = "log2", sin = "sin", cos = "cos", tan = "tan",
                                  asin = "asin", acos = "acos", atan = "atan", asinh = "asinh", sinh = "sinh",
                                  cosh = "cosh", tanh = "tanh", floor = "floor", ceil = "ceil",
                                  degrees = "degrees", radians = "radians", phase = "phase";
}  // namespace names

// math.<name>(x).
OB_FORMULA_FUNCTION_1(sqrt, op::MathCall<names::sqrt>)
OB_FORMULA_FUNCTION_1(exp, op::MathCall<names::exp>)
OB_FORMULA_FUNCTION_1(expm1, op::MathCall<names::expm1>)
OB_FORMULA_FUNCTION_1(log, op::MathCall<names::log>)
OB_FORMULA_FUNCTION_1(log10, op::MathCall<names::log10>)
OB_FORMULA_FUNCTION_1(log1p, op::MathCall<names::log1p>)
OB_FORMULA_FUNCTION_1(log2, op::MathCall<names::log2>)
OB_FORMULA_FUNCTION_1(sin, op::MathCall<names::sin>)
OB_FORMULA_FUNCTION_1(cos, op::MathCall<names::cos>)
OB_FORMULA_FUNCTION_1(tan, op::MathCall<names::tan>)
OB_FORMULA_FUNCTION_1(asin, op::MathCall<names::asin>)
OB_FORMULA_FUNCTION_1(acos, op::MathCall<names::acos>)
OB_FORMULA_FUNCTION_1(atan, op::MathCall<names::atan>)
OB_FORMULA_FUNCTION_1(asinh, op::MathCall<names::asinh>)
OB_FORMULA_FUNCTION_1(sinh, op::MathCall<names::sinh>)
OB_FORMULA_FUNCTION_1(cosh, op::MathCall<names::cosh>)
OB_FORMULA_FUNCTION_1(tanh, op::MathCall<names::tanh>)
OB_FORMULA_FUNCTION_1(floor, op::MathCall<names::floor>)
OB_FORMULA_FUNCTION_1(ceil, op::MathCall<names::ceil>)
OB_FORMULA_FUNCTION_1(degrees, op::MathCall<names::degrees>)
OB_FORMULA_FUNCTION_1(radians, op::MathCall<names::radians>)
// cmath.<name>(z).
OB_FORMULA_FUNCTION_1(phase, op::CmathCall<names::phase>)
OB_FORMULA_FUNCTION_1(cexp, op::CmathCall<names::exp>)
OB_FORMULA_FUNCTION_1(csqrt, op::CmathCall<names::sqrt>)

#undef OB_FORMULA_FUNCTION_1
#undef OB_FORMULA_FUNCTION_2

// ---- Evaluation.

// The formula's value, or the first error.
template <class E>
requires Operand<E> rt::PyResult eval(E&& formula) {
  return leaf(std::forward<E>(formula)).eval();
}

// The formula's truth as Python's `if` takes it.
template <class E>
requires Formula<E> rt::Result<bool> holds(E&& formula) {
  OB_TRY(rt::PyValue value, eval(std::forward<E>(formula)));
  return rt::value_truthy(value);
}

// require() of a formula: the Value error with the message unless the formula holds.
template <class E>
requires Formula<E> rt::Status require(E&& condition, std::string_view message) {
  OB_TRY(rt::PyValue value, eval(std::forward<E>(condition)));
  return control::require(value, message);
}

}  // namespace ob::control::formula
