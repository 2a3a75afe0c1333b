// The Riccati solver's quadruple-precision sum, difference and product, alone and fused as
// w +- x y, give the bits of the compiler's own __float128 operations (and its magnitude
// comparison the compiler's answer), on ordinary operands and on every special one.

#include "matrix/quad_arithmetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace ob::control {
namespace {

using Bits = unsigned __int128;

std::string hex(QuadFloat x) {
  const auto b = std::bit_cast<Bits>(x);
  char text[40];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(b >> 64),
                static_cast<unsigned long long>(b));
  return text;
}

// The same bits, or both NaN (whose payloads IEEE leaves open).
void expect_same_bits(QuadFloat expected, QuadFloat got, QuadFloat x, QuadFloat y, const char* op) {
  if (std::isnan(static_cast<double>(expected)) && std::isnan(static_cast<double>(got))) return;
  EXPECT_EQ(hex(expected), hex(got)) << op << " of " << hex(x) << " and " << hex(y);
}

// The three operations of x and y, w plus and minus the rounded product x y, and the comparison
// of the magnitudes of x and y.
void expect_all_operations(QuadFloat x, QuadFloat y, QuadFloat w) {
  EXPECT_EQ((x < 0 ? -x : x) < (y < 0 ? -y : y), quad_magnitude_below(x, y)) << hex(x) << " " << hex(y);
  expect_same_bits(x * y, quad_product(x, y), x, y, "product");
  expect_same_bits(x + y, quad_sum(x, y), x, y, "sum");
  expect_same_bits(x - y, quad_difference(x, y), x, y, "difference");
  const QuadFloat product = x * y;
  expect_same_bits(w + product, quad_plus_product(w, x, y), x, y, "sum with a product");
  expect_same_bits(w - product, quad_minus_product(w, x, y), x, y, "difference with a product");
}

QuadFloat from_parts(bool negative, std::uint32_t exponent, Bits fraction) {
  const Bits sign = negative ? Bits{1} << 127 : 0;
  const Bits fraction_mask = (Bits{1} << 112) - 1;
  return std::bit_cast<QuadFloat>(sign | (Bits{exponent} << 112) | (fraction & fraction_mask));
}

// Operands whose exponents lie near each other or far apart, with fractions that are random,
// short (so products and aligned sums land exactly on or beside a halfway point), or runs of ones
// (so rounding carries into the exponent), and second operands equal or next to the first (so
// sums cancel to zero or to a few bits).
TEST(QuadArithmetic, RandomOperandsRoundAsTheCompilerDoes) {
  std::mt19937_64 rng(20261215);
  auto fraction = [&] {
    Bits f = (Bits{rng()} << 64) | rng();
    switch (rng() % 4) {
      case 0: return f & (~Bits{0} << (rng() % 112));
      case 1: return f | ((Bits{1} << (rng() % 112)) - 1);
      case 2: return Bits{rng() % 8} << (rng() % 110);
      default: return f;
    }
  };
  auto exponent_near = [&](std::uint32_t centre) {
    const auto offset = static_cast<std::int64_t>(rng() % 300) - 150;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(centre + offset, 1, 32766));
  };
  for (int i = 0; i < 1'000'000; ++i) {
    const std::uint32_t centre = rng() % 4 == 0 ? static_cast<std::uint32_t>(rng() % 32767) : 16383;
    const QuadFloat x = from_parts(rng() & 1, exponent_near(centre), fraction());
    QuadFloat y = from_parts(rng() & 1, exponent_near(centre), fraction());
    if (rng() % 8 == 0) {
      const Bits next = std::bit_cast<Bits>(x) + static_cast<Bits>(static_cast<std::int64_t>(rng() % 5) - 2);
      y = (rng() & 1) ? std::bit_cast<QuadFloat>(next) : -std::bit_cast<QuadFloat>(next);
    }
    // A third operand of its own, or one that the product cancels to a few bits or to zero.
    QuadFloat w = from_parts(rng() & 1, exponent_near(centre), fraction());
    if (rng() % 8 == 0) w = (rng() & 1) ? x * y : -(x * y);
    if (rng() % 16 == 0) w = std::bit_cast<QuadFloat>(std::bit_cast<Bits>(x * y) + 1);
    expect_all_operations(x, y, w);
    if (HasFailure()) return;
  }
}

// Zeros of both signs, subnormals, the extreme normals, infinities and NaN, and a few ordinary
// numbers: the operands that leave the integer path or end in a zero.
std::vector<QuadFloat> special_operands() {
  const Bits top_fraction = (Bits{1} << 112) - 1;
  return {
      from_parts(false, 0, 0),
      from_parts(true, 0, 0),
      from_parts(false, 0, 1),
      from_parts(true, 0, top_fraction),
      from_parts(false, 1, 0),
      from_parts(true, 1, top_fraction),
      from_parts(false, 2, 5),
      from_parts(false, 32766, top_fraction),
      from_parts(true, 32765, 0),
      from_parts(false, 32767, 0),
      from_parts(true, 32767, 0),
      from_parts(false, 32767, Bits{1} << 111),
      QuadFloat(1),
      QuadFloat(-1),
      QuadFloat(0.5),
      QuadFloat(3) / 7,
      from_parts(false, 16383 - 112, 0),
      from_parts(true, 16383 + 112, 1),
  };
}

// Each special operand against each other and against ordinary numbers.
TEST(QuadArithmetic, SpecialOperandsGiveTheCompilersBits) {
  const std::vector<QuadFloat> operands = special_operands();
  for (QuadFloat x : operands)
    for (QuadFloat y : operands)
      for (QuadFloat w : operands) expect_all_operations(x, y, w);
}

// A row gaining or losing a multiple c x, entry by entry as the single operations: c of every
// special kind against rows that pair every entry w with every x (a zero x beside a zero, finite
// or infinite w is where the row form leaves w as it is).
TEST(QuadArithmetic, RowMultiplesGiveTheSingleOperationsBits) {
  const std::vector<QuadFloat> x = special_operands();
  const std::size_t n = x.size();
  for (QuadFloat c : x)
    for (std::size_t shift = 0; shift < n; ++shift) {
      std::vector<QuadFloat> w(n);
      for (std::size_t j = 0; j < n; ++j) w[j] = x[(j + shift) % n];
      std::vector<QuadFloat> plus = w, minus = w;
      quad_add_multiple(plus.data(), c, x.data(), n);
      quad_subtract_multiple(minus.data(), c, x.data(), n);
      for (std::size_t j = 0; j < n; ++j) {
        expect_same_bits(w[j] + c * x[j], plus[j], c, x[j], "row sum with a product");
        expect_same_bits(w[j] - c * x[j], minus[j], c, x[j], "row difference with a product");
      }
      if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace ob::control
