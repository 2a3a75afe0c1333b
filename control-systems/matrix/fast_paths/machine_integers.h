#pragma once
// Exact integer arithmetic on 128-bit machine integers, every step checked: an operation whose
// true result does not fit answers false and leaves the caller to redo its work on GMP integers,
// which then gives the identical answer. Exact values of this size are far below the runtime's
// exact-size bound, so a computation that fits here is one the runtime would refuse nowhere.

#include <gmpxx.h>

#include <cstdint>
#include <optional>

namespace ob::control {

using Int128 = __int128;

// x = a * b, or false when the product does not fit.
inline bool multiply(Int128 a, Int128 b, Int128& x) {
  return !__builtin_mul_overflow(a, b, &x);
}

// x += a * b, or false (x then unspecified) when the product or the sum does not fit.
inline bool add_product(Int128& x, Int128 a, Int128 b) {
  Int128 product;
  return multiply(a, b, product) && !__builtin_add_overflow(x, product, &x);
}

// x -= a * b, or false (x then unspecified) when the product or the difference does not fit.
inline bool subtract_product(Int128& x, Int128 a, Int128 b) {
  Int128 product;
  return multiply(a, b, product) && !__builtin_sub_overflow(x, product, &x);
}

inline constexpr Int128 kMostNegative = static_cast<Int128>(static_cast<unsigned __int128>(1) << 127);

// Whether x fits in 64 bits.
inline bool is_short(Int128 x) {
  return static_cast<std::int64_t>(x) == x;
}

// x = a / b when b divides a and the quotient fits. Operands that fit in 64 bits (most of them in
// the exact paths) take the processor's division instead of the much slower 128-bit one.
inline bool divide_exactly(Int128 a, Int128 b, Int128& x) {
  if (b == 0 || (b == -1 && a == kMostNegative)) return false;
  if (is_short(a) && is_short(b) && b != -1) {
    const auto a64 = static_cast<std::int64_t>(a), b64 = static_cast<std::int64_t>(b);
    if (a64 % b64 != 0) return false;
    x = a64 / b64;
    return true;
  }
  const Int128 quotient = a / b;
  if (quotient * b != a) return false;
  x = quotient;
  return true;
}

// |x|, for every x (the magnitude of the most negative value included).
inline unsigned __int128 magnitude(Int128 x) {
  return x < 0 ? -static_cast<unsigned __int128>(x) : static_cast<unsigned __int128>(x);
}

// The integer when it fits in 128 bits.
std::optional<Int128> machine_integer(const mpz_class& x);
// The same for a rational that is an integer; nothing for any other.
std::optional<Int128> machine_integer(const mpq_class& x);
mpz_class gmp_integer(Int128 x);
void set_gmp_integer(mpz_ptr out, Int128 x);

}  // namespace ob::control
