#include "runtime/arithmetic.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/numeric_operands.h"
#include "runtime/special_operands.h"
#include "runtime/work_meter.h"

namespace ob::rt {
namespace {

// A sequence result of more bytes than this is refused before it is allocated.
constexpr std::uint64_t kMaxSequenceBytes = std::uint64_t{1} << 31;

PyError sequence_too_large() {
  return PyError::unsupported("a sequence beyond 2**31 bytes");
}

bool fits_sequence_bytes(std::uint64_t count, std::uint64_t item_bytes) {
  std::uint64_t bytes;
  return !__builtin_mul_overflow(count, item_bytes, &bytes) && bytes <= kMaxSequenceBytes;
}

// A float with a float, bool or int: no hand-over and no earlier rule applies to these
// pairs, so the double rule is taken at once. A 64-bit integer converts to its nearest double.
bool plain_doubles(const PyValue& a, const PyValue& b, double& x, double& y) {
  bool a_float = a.is(Kind::Float), b_float = b.is(Kind::Float);
  if (!(a_float || b_float) || !(a_float || a.is_small_int()) || !(b_float || b.is_small_int())) return false;
  x = a_float ? a.as_float() : static_cast<double>(a.as_int());
  y = b_float ? b.as_float() : static_cast<double>(b.as_int());
  return true;
}

// A complex value, float, bool or 64-bit integer as the (re, im) pair value_to_complex gives.
bool plain_complex(const PyValue& v, ComplexPair& z) {
  switch (v.kind()) {
    case Kind::Complex: z = {v.real(), v.imag()}; return true;
    case Kind::Float: z = {v.as_float(), 0.0}; return true;
    case Kind::Bool:
    case Kind::Int: z = {static_cast<double>(v.as_int()), 0.0}; return true;
    default: return false;
  }
}

// A complex value with a complex value, float, bool or 64-bit integer: no hand-over and no
// earlier rule applies to these pairs, so the complex rule is taken at once.
bool plain_complexes(const PyValue& a, const PyValue& b, ComplexPair& x, ComplexPair& y) {
  return (a.is(Kind::Complex) || b.is(Kind::Complex)) && plain_complex(a, x) && plain_complex(b, y);
}

// Exact Fraction results are held to the integer size bound, so that a chain of
// products cannot grow them without limit.
PyResult checked_fraction(Rational canonical) {
  if (exceeds_exact_bits(canonical.get_num_mpz_t()) || exceeds_exact_bits(canonical.get_den_mpz_t())) {
    return integer_too_large();
  }
  return fraction_value(std::move(canonical));
}

// Applies the operator again to a Fraction-and-float pair taken as two floats.
PyResult apply_to_floats(PyResult (*op)(const PyValue&, const PyValue&), const PyValue& a, const PyValue& b) {
  OB_TRY(auto xy, both_to_float(a, b));
  return op(PyValue::from_float(xy.first), PyValue::from_float(xy.second));
}

// The operators that share the numeric tower's rules: +, - and *.
struct Add {
  static constexpr const char* text = "+";
  static constexpr bool bounded_bigint = false;
  static bool small_overflows(std::int64_t x, std::int64_t y, std::int64_t* r) {
    return __builtin_add_overflow(x, y, r);
  }
  static void big(mpz_ptr r, mpz_srcptr x, mpz_srcptr y) { mpz_add(r, x, y); }
  static void exact(mpq_ptr r, mpq_srcptr x, mpq_srcptr y) { mpq_add(r, x, y); }
  static double real(double x, double y) { return x + y; }
  static ComplexPair complex(ComplexPair x, ComplexPair y) { return complex_sum(x, y); }
};

struct Sub {
  static constexpr const char* text = "-";
  static constexpr bool bounded_bigint = false;
  static bool small_overflows(std::int64_t x, std::int64_t y, std::int64_t* r) {
    return __builtin_sub_overflow(x, y, r);
  }
  static void big(mpz_ptr r, mpz_srcptr x, mpz_srcptr y) { mpz_sub(r, x, y); }
  static void exact(mpq_ptr r, mpq_srcptr x, mpq_srcptr y) { mpq_sub(r, x, y); }
  static double real(double x, double y) { return x - y; }
  static ComplexPair complex(ComplexPair x, ComplexPair y) { return complex_difference(x, y); }
};

struct Mul {
  static constexpr const char* text = "*";
  static constexpr bool bounded_bigint = true;
  static bool small_overflows(std::int64_t x, std::int64_t y, std::int64_t* r) {
    return __builtin_mul_overflow(x, y, r);
  }
  static void big(mpz_ptr r, mpz_srcptr x, mpz_srcptr y) { mpz_mul(r, x, y); }
  static void exact(mpq_ptr r, mpq_srcptr x, mpq_srcptr y) { mpq_mul(r, x, y); }
  static double real(double x, double y) { return x * y; }
  static ComplexPair complex(ComplexPair x, ComplexPair y) { return complex_product(x, y); }
};

template <class Op>
PyResult bigint_result(const PyValue& a, const PyValue& b) {
  IntegerView x(a), y(b);
  if constexpr (Op::bounded_bigint) {
    // A product has at least bits(x) + bits(y) - 1 bits: refuse before multiplying.
    std::uint64_t low_estimate = mpz_sizeinbase(x.get(), 2) + mpz_sizeinbase(y.get(), 2) - 1;
    if (x.sign() != 0 && y.sign() != 0 && low_estimate > kMaxExactIntegerBits) return integer_too_large();
  }
  BigInt r;
  Op::big(r.get_mpz_t(), x.get(), y.get());
  if constexpr (Op::bounded_bigint) return value_from_bigint_checked(std::move(r));
  return PyValue::from_bigint(std::move(r));
}

template <class Op>
PyResult small_int_result(std::int64_t x, std::int64_t y) {
  std::int64_t r;
  if (!Op::small_overflows(x, y, &r)) return PyValue::from_int(r);
  BigInt exact;
  Op::big(exact.get_mpz_t(), BigInt(static_cast<long>(x)).get_mpz_t(),
          BigInt(static_cast<long>(y)).get_mpz_t());
  return PyValue::from_bigint(std::move(exact));
}

template <class Op>
PyResult fraction_result(const PyValue& a, const PyValue& b) {
  RationalView x(a), y(b);
  Rational r;
  Op::exact(r.get_mpq_t(), x.get(), y.get());
  return checked_fraction(std::move(r));
}

// The numeric tower's rules of +, - and *, in their order; nothing when no rule applies.
// Small-int pairs and plain float pairs are decided by the caller before the hand-over.
template <class Op>
std::optional<PyResult> numeric_tower(const PyValue& a, const PyValue& b,
                                      PyResult (*op)(const PyValue&, const PyValue&)) {
  if (is_bigint_pair(a, b)) return bigint_result<Op>(a, b);
  if (auto c = complex_operands(a, b)) {
    ComplexPair r = Op::complex(c->first, c->second);
    return PyValue::from_complex(r.first, r.second);
  }
  if (is_fraction_pair(a, b)) return fraction_result<Op>(a, b);
  if (is_fraction_float_pair(a, b)) return apply_to_floats(op, a, b);
  if (is_real_number(a) && is_real_number(b)) {
    OB_TRY(auto xy, both_to_float(a, b));
    return PyValue::from_float(Op::real(xy.first, xy.second));
  }
  return std::nullopt;
}

// +, - and *: the work step, then the pairs decided at once (two 64-bit integers, a float with a
// float or 64-bit integer, or a complex value with one of these: no hand-over and no earlier rule
// applies to them), the hand-over, and the operator's own rules.
template <class Op>
PyResult ring_operator(const PyValue& a, const PyValue& b,
                       PyResult (*own_rules)(const PyValue&, const PyValue&)) {
  OB_CHECK(work_step());
  if (a.is(Kind::Float) && b.is(Kind::Float))
    return PyValue::from_float(Op::real(a.as_float(), b.as_float()));
  if (a.is_small_int() && b.is_small_int()) return small_int_result<Op>(a.as_int(), b.as_int());
  double x, y;
  if (plain_doubles(a, b, x, y)) return PyValue::from_float(Op::real(x, y));
  ComplexPair zx, zy;
  if (plain_complexes(a, b, zx, zy)) {
    ComplexPair r = Op::complex(zx, zy);
    return PyValue::from_complex(r.first, r.second);
  }
  if (auto handed = hand_over_special_operands(a, b, Op::text)) return std::move(*handed);
  return own_rules(a, b);
}

ValueList concatenated(const ValueList& left, const ValueList& right) {
  ValueList items;
  items.reserve(left.size() + right.size());
  items.insert(items.end(), left.begin(), left.end());
  items.insert(items.end(), right.begin(), right.end());
  return items;
}

// Two strs, two lists or two tuples joined into a new value; nothing for other pairs.
std::optional<PyResult> concatenation(const PyValue& a, const PyValue& b) {
  if (a.kind() != b.kind()) return std::nullopt;
  switch (a.kind()) {
    case Kind::Str:
      if (!fits_sequence_bytes(a.as_str().size() + b.as_str().size(), 1))
        return PyResult(sequence_too_large());
      return PyResult(make_str(a.as_str() + b.as_str()));
    case Kind::List:
    case Kind::Tuple: {
      const ValueList& left = a.is(Kind::List) ? a.as_list() : a.as_tuple();
      const ValueList& right = b.is(Kind::List) ? b.as_list() : b.as_tuple();
      if (!fits_sequence_bytes(left.size() + right.size(), sizeof(PyValue))) {
        return PyResult(sequence_too_large());
      }
      ValueList items = concatenated(left, right);
      return PyResult(a.is(Kind::List) ? make_list(std::move(items)) : make_tuple(std::move(items)));
    }
    default: return std::nullopt;
  }
}

bool is_list_or_set(const PyValue& v) {
  return v.is(Kind::List) || v.is(Kind::Set);
}

const ValueList& list_or_set_items(const PyValue& v) {
  return v.is(Kind::List) ? v.as_list() : v.as_set();
}

// The distinct members of a that equal no member of b, as a new set.
PyValue set_difference(const PyValue& a, const PyValue& b) {
  const ValueList& removed = list_or_set_items(b);
  ValueList kept;
  for (const PyValue& item : list_or_set_items(a)) {
    bool found = false;
    for (const PyValue& other : removed) {
      if (value_eq(item, other)) {
        found = true;
        break;
      }
    }
    if (!found) kept.push_back(item);
  }
  return make_set(distinct_values(std::move(kept)));
}

// A str or list repeated by an int count (either order); nothing for other pairs.
std::optional<PyResult> repetition(const PyValue& a, const PyValue& b) {
  const PyValue& sequence = a.is(Kind::Int) ? b : a;
  const PyValue& count_value = a.is(Kind::Int) ? a : b;
  if (!count_value.is(Kind::Int) || !(sequence.is(Kind::Str) || sequence.is(Kind::List))) return std::nullopt;
  std::uint64_t count = count_value.as_int() > 0 ? static_cast<std::uint64_t>(count_value.as_int()) : 0;
  if (sequence.is(Kind::Str)) {
    const std::string& text = sequence.as_str();
    if (text.empty()) count = 0;  // no pointless rounds for a huge count
    if (!fits_sequence_bytes(text.size(), count)) return PyResult(sequence_too_large());
    std::string repeated;
    repeated.reserve(text.size() * count);
    for (std::uint64_t i = 0; i < count; ++i) repeated += text;
    return PyResult(make_str(repeated));
  }
  const ValueList& items = sequence.as_list();
  if (items.empty()) count = 0;
  if (!fits_sequence_bytes(items.size() * sizeof(PyValue), count)) return PyResult(sequence_too_large());
  ValueList repeated;
  repeated.reserve(items.size() * count);
  for (std::uint64_t i = 0; i < count; ++i) repeated.insert(repeated.end(), items.begin(), items.end());
  return PyResult(make_list(std::move(repeated)));
}

PyResult fraction_quotient(const PyValue& a, const PyValue& b) {
  RationalView x(a), y(b);
  if (y.sign() == 0) return PyError::zero_division();
  Rational r;
  mpq_div(r.get_mpq_t(), x.get(), y.get());
  return checked_fraction(std::move(r));
}

// The exact quotient of two integers rounded once to the nearest double, as Python's int
// division does; a zero quotient keeps the sign of the exact one.
PyResult integer_quotient_exact(mpz_srcptr x, mpz_srcptr y) {
  Rational q;
  mpz_set(q.get_num_mpz_t(), x);
  mpz_set(q.get_den_mpz_t(), y);
  q.canonicalize();
  double r = rational_to_double_nearest(q);
  if (std::isinf(r)) return PyError::overflow();
  if (r == 0.0) r = (mpz_sgn(x) < 0) != (mpz_sgn(y) < 0) ? -0.0 : 0.0;
  return PyValue::from_float(r);
}

PyResult bigint_quotient(const PyValue& a, const PyValue& b) {
  IntegerView x(a), y(b);
  if (y.sign() == 0) return PyError::zero_division();
  return integer_quotient_exact(x.get(), y.get());
}

// Two 64-bit integers: values up to 2**53 are exact doubles, whose quotient is correctly
// rounded; larger ones take the exact quotient so that the result is rounded only once.
PyResult small_int_quotient(std::int64_t x, std::int64_t y) {
  if (y == 0) return PyError::zero_division();
  constexpr std::int64_t kExactDoubleBound = std::int64_t{1} << 53;
  auto exact_in_double = [&](std::int64_t v) { return v >= -kExactDoubleBound && v <= kExactDoubleBound; };
  if (exact_in_double(x) && exact_in_double(y)) {
    return PyValue::from_float(static_cast<double>(x) / static_cast<double>(y));
  }
  return integer_quotient_exact(BigInt(static_cast<long>(x)).get_mpz_t(),
                                BigInt(static_cast<long>(y)).get_mpz_t());
}

PyResult real_quotient(const PyValue& a, const PyValue& b) {
  OB_TRY(double y, value_to_float(b));
  if (y == 0.0) return PyError::zero_division();
  OB_TRY(double x, value_to_float(a));
  return PyValue::from_float(x / y);
}

PyResult add_rules(const PyValue& a, const PyValue& b) {
  if (auto number = numeric_tower<Add>(a, b, value_add)) return std::move(*number);
  if (auto joined = concatenation(a, b)) return std::move(*joined);
  return unsupported_operand(Add::text);
}

PyResult sub_rules(const PyValue& a, const PyValue& b) {
  if (a.is(Kind::Dict) && b.is(Kind::Dict)) return unsupported_operand(Sub::text);
  if (is_list_or_set(a) && is_list_or_set(b)) return set_difference(a, b);
  if (auto number = numeric_tower<Sub>(a, b, value_sub)) return std::move(*number);
  return unsupported_operand(Sub::text);
}

PyResult mul_rules(const PyValue& a, const PyValue& b) {
  // The repetition rules come before the double product in the rule order; their kinds
  // never meet the tower's, so asking the tower first decides the same.
  if (auto number = numeric_tower<Mul>(a, b, value_mul)) return std::move(*number);
  if (auto repeated = repetition(a, b)) return std::move(*repeated);
  return unsupported_operand(Mul::text);
}

}  // namespace

PyResult value_from_bigint_checked(BigInt value) {
  if (exceeds_exact_bits(value.get_mpz_t())) return integer_too_large();
  return PyValue::from_bigint(std::move(value));
}

PyResult value_add(const PyValue& a, const PyValue& b) {
  return ring_operator<Add>(a, b, add_rules);
}
PyResult value_sub(const PyValue& a, const PyValue& b) {
  return ring_operator<Sub>(a, b, sub_rules);
}
PyResult value_mul(const PyValue& a, const PyValue& b) {
  return ring_operator<Mul>(a, b, mul_rules);
}

PyResult value_truediv(const PyValue& a, const PyValue& b) {
  OB_CHECK(work_step());
  double x, y;
  if (plain_doubles(a, b, x, y)) {
    if (y == 0.0) return PyError::zero_division();
    return PyValue::from_float(x / y);
  }
  ComplexPair zx, zy;
  if (plain_complexes(a, b, zx, zy)) {
    OB_TRY(ComplexPair q, complex_quotient(zx, zy));
    return PyValue::from_complex(q.first, q.second);
  }
  if (auto handed = hand_over_special_operands(a, b, "/")) return std::move(*handed);
  if (auto c = complex_operands(a, b)) {
    OB_TRY(ComplexPair q, complex_quotient(c->first, c->second));
    return PyValue::from_complex(q.first, q.second);
  }
  if (is_fraction_pair(a, b)) return fraction_quotient(a, b);
  if (is_fraction_float_pair(a, b)) return apply_to_floats(value_truediv, a, b);
  if (is_bigint_pair(a, b)) return bigint_quotient(a, b);
  if (a.is_small_int() && b.is_small_int()) return small_int_quotient(a.as_int(), b.as_int());
  if (is_real_number(a) && is_real_number(b)) return real_quotient(a, b);
  return unsupported_operand("/");
}

PyResult value_neg(const PyValue& a) {
  switch (a.kind()) {
    case Kind::Bool: return PyValue::from_int(a.as_bool() ? -1 : 0);
    case Kind::Int: {
      std::int64_t r;
      if (!__builtin_sub_overflow(std::int64_t{0}, a.as_int(), &r)) return PyValue::from_int(r);
      return PyValue::from_bigint(-BigInt(static_cast<long>(a.as_int())));
    }
    case Kind::BigInt: return PyValue::from_bigint(-a.as_bigint());
    case Kind::Float: return PyValue::from_float(-a.as_float());
    case Kind::Complex: return PyValue::from_complex(-a.real(), -a.imag());
    case Kind::Fraction: return fraction_value(-a.as_fraction());
    default: break;
  }
  if (auto handed = hand_over_special_negation(a)) return std::move(*handed);
  return unsupported_operand("unary -");
}

}  // namespace ob::rt
