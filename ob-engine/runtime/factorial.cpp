// math.factorial() and the balanced range product it is built from.

#include "runtime/number_builtins.h"

namespace ob::rt {

namespace {

constexpr std::int64_t kLargestFactorialArgument = 200000;

}  // namespace

BigInt range_product(std::int64_t a, std::int64_t b) {
  if (b < a) return 1;
  // The span in unsigned arithmetic: b - a may exceed the signed range.
  const std::uint64_t span = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
  if (span > 15) {
    const auto middle = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + span / 2);
    return range_product(a, middle) * range_product(middle + 1, b);
  }
  BigInt product = 1;
  for (std::uint64_t k = 0; k <= span; ++k) {
    const auto factor = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + k);
    mpz_mul_si(product.get_mpz_t(), product.get_mpz_t(), factor);
  }
  return product;
}

PyResult math_factorial(const PyValue& value) {
  if (!value.is(Kind::Int)) return PyError::type("factorial() only accepts integral values");
  std::int64_t n = value.as_int();
  if (n < 0) return PyError::value("factorial() not defined for negative values");
  if (n > kLargestFactorialArgument) return PyError::unsupported("an integer beyond 64 bits");
  return PyValue::from_bigint(range_product(2, n));
}

}  // namespace ob::rt
