#pragma once
// Quadruple-precision sum and product of the Riccati solver's inner loops, rounded to nearest
// (ties to even) as IEEE 754 prescribes, so bit for bit the compiler's own __float128 operations.
// Finite operands whose result is a normal number (or an exact zero) are done here on integer
// significands with guard, round and sticky bits; the rest (infinities, NaNs, subnormals,
// overflow and underflow) go to the compiler's operations. The general routines spend most of
// their time on those cases and on the rounding mode, which the engine never changes. The row
// forms (a row gaining or losing a multiple of another: the products and eliminations) take the
// multiplier apart once and pass over the zeros of sparse rows, with the same bits.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "numerics/wide_double.h"

namespace ob::control {
namespace quad_detail {

using Bits = unsigned __int128;

constexpr int kFractionBits = 112;
constexpr std::int64_t kExponentMask = 0x7fff;
constexpr Bits kHidden = Bits{1} << kFractionBits;
constexpr Bits kFractionMask = kHidden - 1;
constexpr Bits kSignBit = Bits{1} << 127;

inline Bits bits_of(QuadFloat x) {
  return std::bit_cast<Bits>(x);
}

inline QuadFloat from_bits(Bits b) {
  return std::bit_cast<QuadFloat>(b);
}

inline std::int64_t exponent_of(Bits b) {
  return static_cast<std::int64_t>(b >> kFractionBits) & kExponentMask;
}

inline int leading_zeros(Bits b) {
  const auto high = static_cast<std::uint64_t>(b >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(b));
}

inline bool is_zero(Bits b) {
  return (b & ~kSignBit) == 0;
}

// The number of sign, biased exponent (a normal one) and 113-bit significand.
inline Bits packed(Bits sign, std::int64_t exponent, Bits significand) {
  return sign | (static_cast<Bits>(exponent) << kFractionBits) | (significand & kFractionMask);
}

// `significand` (113 bits) rounded up when the dropped part is above half an ulp, or exactly half
// with an odd significand; `half` is the dropped part's top bit, `rest` whether any bit below it
// is set. A carry out of 113 bits moves the exponent.
inline void round_to_nearest(Bits& significand, std::int64_t& exponent, bool half, bool rest) {
  significand += static_cast<unsigned>(half & (rest | ((significand & 1) != 0)));
  if (significand == (kHidden << 1)) {
    significand = kHidden;
    ++exponent;
  }
}

inline bool normal_exponent(std::int64_t exponent) {
  return exponent >= 1 && exponent < kExponentMask;
}

}  // namespace quad_detail

namespace quad_detail {

// A normal number taken apart: its sign bit in place, biased exponent and 113-bit significand.
struct Unpacked {
  Bits sign;
  std::int64_t exponent;
  Bits significand;
};

inline Unpacked unpacked(Bits b) {
  return {b & kSignBit, exponent_of(b), (b & kFractionMask) | kHidden};
}

inline Bits packed(const Unpacked& x) {
  return packed(x.sign, x.exponent, x.significand);
}

// A normal factor taken apart once for the products of a row: its sign bit in place, biased
// exponent and 113-bit significand in 64-bit halves.
struct Factor {
  Bits sign;
  std::int64_t exponent;
  std::uint64_t high, low;
};

inline bool normal_factor(Bits a, Factor& factor) {
  const std::int64_t ea = exponent_of(a);
  if (ea == 0 || ea == kExponentMask) return false;
  const Bits ma = (a & kFractionMask) | kHidden;
  factor = {a & kSignBit, ea, static_cast<std::uint64_t>(ma >> 64), static_cast<std::uint64_t>(ma)};
  return true;
}

// a b of a normal factor a and normal b when it is normal, taken apart; false otherwise.
[[gnu::always_inline]] inline bool normal_product(const Factor& a, Bits b, Unpacked& product) {
  const std::int64_t eb = exponent_of(b);
  if (eb == 0 || eb == kExponentMask) return false;
  const Bits mb = (b & kFractionMask) | kHidden;
  // The 226-bit product high:low from 64-bit halves.
  const std::uint64_t a1 = a.high, a0 = a.low;
  const auto b1 = static_cast<std::uint64_t>(mb >> 64), b0 = static_cast<std::uint64_t>(mb);
  const Bits low_product = Bits{a0} * b0;
  const Bits middle = Bits{a0} * b1 + Bits{a1} * b0;
  const Bits low = low_product + (middle << 64);
  const Bits high = Bits{a1} * b1 + (middle >> 64) + (low < low_product ? 1 : 0);
  // The product is in [2^224, 2^226): keep its top 113 bits.
  Bits significand;
  std::int64_t exponent;
  bool half, rest;
  if ((high >> 97) != 0) {
    significand = (high << 15) | (low >> 113);
    half = ((low >> 112) & 1) != 0;
    rest = (low << 16) != 0;
    exponent = a.exponent + eb - 16382;
  } else {
    significand = (high << 16) | (low >> 112);
    half = ((low >> 111) & 1) != 0;
    rest = (low << 17) != 0;
    exponent = a.exponent + eb - 16383;
  }
  round_to_nearest(significand, exponent, half, rest);
  if (!normal_exponent(exponent)) return false;
  product = {(a.sign ^ b) & kSignBit, exponent, significand};
  return true;
}

// a b of normal a and b when it is normal, taken apart; false otherwise.
[[gnu::always_inline]] inline bool normal_product(Bits a, Bits b, Unpacked& product) {
  Factor factor{};
  return normal_factor(a, factor) && normal_product(factor, b, product);
}

}  // namespace quad_detail

// x * y.
[[gnu::always_inline]] inline QuadFloat quad_product(QuadFloat x, QuadFloat y) {
  using namespace quad_detail;
  const Bits a = bits_of(x), b = bits_of(y);
  Unpacked product;
  if (normal_product(a, b, product)) return from_bits(packed(product));
  // A zero times a finite number is a zero of the product's sign.
  if (is_zero(a) && exponent_of(b) != kExponentMask) return from_bits((a ^ b) & kSignBit);
  if (is_zero(b) && exponent_of(a) != kExponentMask) return from_bits((a ^ b) & kSignBit);
  return x * y;
}

namespace quad_detail {

// a + b of normal a and b when it is normal or zero, its bits in `sum`; false otherwise.
[[gnu::always_inline]] inline bool normal_sum(Unpacked a, Unpacked b, Bits& sum) {
  if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) std::swap(a, b);
  // Now |a| >= |b|. Significands with three bits below them: guard, round and sticky.
  const Bits ma = a.significand << 3;
  Bits mb = b.significand << 3;
  const std::int64_t shift = a.exponent - b.exponent;
  if (shift >= 116) {
    mb = 1;
  } else if (shift > 0) {
    const bool lost = (mb & ((Bits{1} << shift) - 1)) != 0;
    mb = (mb >> shift) | (lost ? 1 : 0);
  }
  std::int64_t exponent = a.exponent;
  Bits m;
  if (a.sign == b.sign) {
    m = ma + mb;
    if ((m >> 116) != 0) {
      m = (m >> 1) | (m & 1);
      ++exponent;
    }
  } else {
    m = ma - mb;
    if (m == 0) {
      sum = 0;
      return true;
    }
    const int leading = leading_zeros(m) - (128 - 116);
    m <<= leading;
    exponent -= leading;
  }
  Bits significand = m >> 3;
  round_to_nearest(significand, exponent, (m & 4) != 0, (m & 3) != 0);
  if (!normal_exponent(exponent)) return false;
  sum = packed(a.sign, exponent, significand);
  return true;
}

// a + b when both are finite, the smaller in magnitude is normal or zero and the sum is normal
// or zero: its bits in `sum`; false for every other case.
[[gnu::always_inline]] inline bool finite_sum(Bits a, Bits b, Bits& sum) {
  if ((a & ~kSignBit) < (b & ~kSignBit)) std::swap(a, b);
  // Now |a| >= |b|.
  const std::int64_t ea = exponent_of(a), eb = exponent_of(b);
  if (ea == kExponentMask) return false;
  if (is_zero(b)) {
    // x + 0 is x; two zeros sum to -0 only when both are -0.
    sum = is_zero(a) ? a & b : a;
    return true;
  }
  if (eb == 0) return false;
  return normal_sum(unpacked(a), unpacked(b), sum);
}

}  // namespace quad_detail

// x + y.
[[gnu::always_inline]] inline QuadFloat quad_sum(QuadFloat x, QuadFloat y) {
  using namespace quad_detail;
  Bits sum;
  return finite_sum(bits_of(x), bits_of(y), sum) ? from_bits(sum) : x + y;
}

// x - y.
[[gnu::always_inline]] inline QuadFloat quad_difference(QuadFloat x, QuadFloat y) {
  using namespace quad_detail;
  Bits difference;
  return finite_sum(bits_of(x), bits_of(y) ^ kSignBit, difference) ? from_bits(difference) : x - y;
}

namespace quad_detail {

// x + p of a normal rounded product p, taken apart: p is not packed and taken apart again when
// x is normal.
[[gnu::always_inline]] inline QuadFloat plus_normal_product(QuadFloat x, const Unpacked& product) {
  const Bits a = bits_of(x);
  const std::int64_t ea = exponent_of(a);
  Bits sum;
  if (ea != 0 && ea != kExponentMask && normal_sum(unpacked(a), product, sum)) return from_bits(sum);
  if (is_zero(a)) return from_bits(packed(product));
  return x + from_bits(packed(product));
}

// x + p of the product p = y z (sign flipped when `subtract`), p rounded first.
[[gnu::always_inline]] inline QuadFloat plus_product(QuadFloat x, QuadFloat y, QuadFloat z, bool subtract) {
  Unpacked product;
  if (!normal_product(bits_of(y), bits_of(z), product)) {
    const QuadFloat p = quad_product(y, z);
    return subtract ? quad_difference(x, p) : quad_sum(x, p);
  }
  if (subtract) product.sign ^= kSignBit;
  return plus_normal_product(x, product);
}

// row[j] + c other[j] (or - c other[j]) for j < size: the entries of plus_product, c taken
// apart once. A zero other[j] times a normal c is a zero, which leaves a finite row[j] as it is
// (a zero row[j] takes the sign two zeros sum to); the few other operands go entry by entry.
inline void plus_row_multiple(QuadFloat* row, QuadFloat c, const QuadFloat* other, std::size_t size,
                              bool subtract) {
  // A multiplier of magnitude one leaves the product exact: the entries' sums alone.
  constexpr Bits kOne = static_cast<Bits>(kExponentMask >> 1) << kFractionBits;
  if ((bits_of(c) & ~kSignBit) == kOne) {
    const bool difference = subtract != ((bits_of(c) & kSignBit) != 0);
    for (std::size_t j = 0; j < size; ++j)
      row[j] = difference ? quad_difference(row[j], other[j]) : quad_sum(row[j], other[j]);
    return;
  }
  Factor factor{};
  if (!normal_factor(bits_of(c), factor)) {
    for (std::size_t j = 0; j < size; ++j) row[j] = plus_product(row[j], c, other[j], subtract);
    return;
  }
  const Bits flip = subtract ? kSignBit : 0;
  for (std::size_t j = 0; j < size; ++j) {
    const Bits b = bits_of(other[j]);
    const Bits x = bits_of(row[j]);
    if (is_zero(b) && exponent_of(x) != kExponentMask) {
      // -0 only when the product's zero and row[j] are both -0.
      if (is_zero(x)) row[j] = from_bits(x & ((factor.sign ^ b ^ flip) | ~kSignBit));
      continue;
    }
    Unpacked product;
    if (!normal_product(factor, b, product)) {
      row[j] = plus_product(row[j], c, other[j], subtract);
      continue;
    }
    product.sign ^= flip;
    row[j] = plus_normal_product(row[j], product);
  }
}

}  // namespace quad_detail

// x + y z, the product rounded first.
[[gnu::always_inline]] inline QuadFloat quad_plus_product(QuadFloat x, QuadFloat y, QuadFloat z) {
  return quad_detail::plus_product(x, y, z, false);
}

// x - y z, the product rounded first.
[[gnu::always_inline]] inline QuadFloat quad_minus_product(QuadFloat x, QuadFloat y, QuadFloat z) {
  return quad_detail::plus_product(x, y, z, true);
}

// |x| < |y|, false when either is NaN: the order of the bits without their signs, NaNs lying
// above infinity.
inline bool quad_magnitude_below(QuadFloat x, QuadFloat y) {
  using namespace quad_detail;
  constexpr Bits kInfinity = static_cast<Bits>(kExponentMask) << kFractionBits;
  const Bits a = bits_of(x) & ~kSignBit, b = bits_of(y) & ~kSignBit;
  return a < b && b <= kInfinity;
}

// row[j] + c other[j] for j < size, each as quad_plus_product.
inline void quad_add_multiple(QuadFloat* row, QuadFloat c, const QuadFloat* other, std::size_t size) {
  quad_detail::plus_row_multiple(row, c, other, size, false);
}

// row[j] - c other[j] for j < size, each as quad_minus_product.
inline void quad_subtract_multiple(QuadFloat* row, QuadFloat c, const QuadFloat* other, std::size_t size) {
  quad_detail::plus_row_multiple(row, c, other, size, true);
}

}  // namespace ob::control
