// The series products and reciprocals against the compiler's own complex arithmetic, one term at a
// time: the same bits, also where a product overflows or meets an infinity or a NaN (the compiler
// then takes another route for a product that is NaN in both parts).

#include "numerics/power_series.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>

namespace ob::control {
namespace {

Series compiler_product(const Series& a, const Series& b, std::size_t terms) {
  Series c(terms, 0.0);
  for (std::size_t i = 0; i < terms; ++i) {
    if (a[i] == 0.0) continue;
    for (std::size_t j = 0; i + j < terms; ++j) c[i + j] += a[i] * b[j];
  }
  return c;
}

Series compiler_reciprocal(const Series& a, std::size_t terms) {
  Series r(terms, 0.0);
  r[0] = 1.0 / a[0];
  for (std::size_t j = 1; j < terms; ++j) {
    Complex total = 0.0;
    for (std::size_t i = 1; i <= j; ++i) {
      if (a[i] != 0.0) total += a[i] * r[j - i];
    }
    r[j] = -total * r[0];
  }
  return r;
}

// Equal bits in every part (NaNs compared as NaNs: their payloads are the processor's).
void expect_same_bits(const Series& got, const Series& expected, const std::string& label) {
  ASSERT_EQ(got.size(), expected.size()) << label;
  for (std::size_t k = 0; k < got.size(); ++k) {
    for (auto [x, y] :
         {std::pair(got[k].real(), expected[k].real()), std::pair(got[k].imag(), expected[k].imag())}) {
      if (std::isnan(y)) {
        EXPECT_TRUE(std::isnan(x)) << label << " term " << k;
      } else {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(y)) << label << " term " << k;
      }
    }
  }
}

Complex random_coefficient(std::mt19937_64& random) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  static const double kSpecial[] = {0.0,    -0.0, 1e300, -1e300,
                                    1e-300, kInf, -kInf, std::numeric_limits<double>::quiet_NaN()};
  std::uniform_int_distribution<int> kind(0, 30);
  const auto part = [&] {
    const int k = kind(random);
    if (k < 8) return kSpecial[k];
    return std::uniform_real_distribution<double>(-3.0, 3.0)(random);
  };
  const int k = kind(random);
  if (k < 4) return {part(), 0.0};
  return {std::uniform_real_distribution<double>(-3.0, 3.0)(random) * (k < 26 ? 1.0 : part()),
          std::uniform_real_distribution<double>(-3.0, 3.0)(random)};
}

TEST(PowerSeries, ProductsAndReciprocalsHaveTheCompilersBits) {
  std::mt19937_64 random(72);
  for (int trial = 0; trial < 400; ++trial) {
    const std::size_t terms = std::uniform_int_distribution<std::size_t>(1, kSeriesTerms)(random);
    Series a(terms), b(terms);
    for (std::size_t k = 0; k < terms; ++k) {
      a[k] = random_coefficient(random);
      b[k] = random_coefficient(random);
    }
    const std::string label = "trial " + std::to_string(trial);
    expect_same_bits(product(a, b, terms), compiler_product(a, b, terms), label + " product");
    expect_same_bits(reciprocal(a, terms), compiler_reciprocal(a, terms), label + " reciprocal");
  }
  // Finite factors whose products overflow to infinity in both parts' terms: the compiler's
  // product recovers an infinity where the plain formula gives NaN in both parts.
  const Series huge(4, Complex(1e200, 1e200));
  expect_same_bits(product(huge, huge, 4), compiler_product(huge, huge, 4), "overflow product");
  const Series growing{Complex(1e-200, 1e-200), Complex(1e200, -1e200), Complex(1.0, 1.0)};
  expect_same_bits(reciprocal(growing, 3), compiler_reciprocal(growing, 3), "overflow reciprocal");
}

}  // namespace
}  // namespace ob::control
