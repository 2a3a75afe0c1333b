// The pole-size limit max |pole| T <= limit, decided on the certified poles of the exact
// denominator and, at the limit itself, by the exact test: repeated poles on the limit or an ulp
// of T inside it pass and an ulp outside is refused, whatever the multiplicity (a float root
// search spread an eightfold pole by some 1e-2 and refused (s + 1)^8 at T = 19.8).

#include "procedures/pole_size_limit.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "framework/runtime_values.h"

namespace ob::control {
namespace pole_size_limit_test {

const char* const kMessage = "|pole| T is too large (limit 20)";

bool passes(const std::vector<double>& den, double T) {
  return require_pole_size_within(float_list(den), float_value(T), 20.0, kMessage).ok();
}

std::vector<double> product(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> out(a.size() + b.size() - 1, 0.0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) out[i + j] += a[i] * b[j];  // exact: small integers
  }
  return out;
}

std::vector<double> power(const std::vector<double>& factor, int m) {
  std::vector<double> out{1.0};
  for (int k = 0; k < m; ++k) out = product(out, factor);
  return out;
}

// Whether r T <= 20 exactly, r the poles' modulus.
bool within_exactly(double r, double T) {
  return mpq_class(r) * mpq_class(T) <= 20;
}

// (s + a)^m and (s^2 + a^2)^m with integer a, at T = 20 / a rounded and the doubles beside it.
TEST(PoleSizeLimit, RepeatedPolesAtTheLimitAreDecidedExactly) {
  for (const double a : {1.0, 3.0, 7.0}) {
    const double on_limit = 20.0 / a;
    for (const double T : {std::nextafter(on_limit, 0.0), on_limit, std::nextafter(on_limit, 40.0)}) {
      for (int m = 1; m <= 8; ++m) {
        EXPECT_EQ(passes(power({1.0, a}, m), T), within_exactly(a, T))
            << "(s + " << a << ")^" << m << " T " << T;
        if (m <= 4) {
          EXPECT_EQ(passes(power({1.0, 0.0, a * a}, m), T), within_exactly(a, T))
              << "(s^2 + " << a * a << ")^" << m << " T " << T;
        }
      }
    }
  }
}

TEST(PoleSizeLimit, RepeatedPolesJustInsideTheLimitPass) {
  EXPECT_TRUE(passes({1, 8, 28, 56, 70, 56, 28, 8, 1}, 19.8));  // (s + 1)^8, |p| T = 19.8
  for (int m = 4; m <= 8; ++m) {
    EXPECT_TRUE(passes(power({1.0, 2.0}, m), 9.99)) << m;    // |p| T = 19.98
    EXPECT_FALSE(passes(power({1.0, 2.0}, m), 10.01)) << m;  // 20.02
  }
  // Poles at the origin never meet the limit, beside one that does.
  EXPECT_TRUE(passes(product(power({1.0, 0.0}, 3), power({1.0, 1.0}, 3)), 20.0));
  EXPECT_FALSE(passes(product(power({1.0, 0.0}, 3), power({1.0, 1.0}, 3)), 20.000000000000004));
}

// A real pole at a random double a beside one at 0, and a pair +-j sqrt(b) for a random double b,
// at T beside the limit: a T (or b T^2 against 400) is the certified moduli's test, or the exact
// one's where it lies within 2^-63 of the limit.
TEST(PoleSizeLimit, RandomPolesBesideTheLimit) {
  std::mt19937_64 rng(20240611);
  std::uniform_real_distribution<double> exponent(-6.0, 6.0);
  for (int i = 0; i < 200; ++i) {
    const double a = std::pow(10.0, exponent(rng));
    double T = 20.0 / a;
    for (int step = static_cast<int>(rng() % 5); step > 0; --step)
      T = std::nextafter(T, rng() % 2 ? 0.0 : HUGE_VAL);
    EXPECT_EQ(passes({1.0, a}, T), within_exactly(a, T)) << a << " " << T;
    EXPECT_EQ(passes({1.0, a, 0.0}, T), within_exactly(a, T)) << a << " " << T;
    const double b = a * a;
    const bool pair_within = mpq_class(b) * mpq_class(T) * mpq_class(T) <= 400;
    EXPECT_EQ(passes({1.0, 0.0, b}, T), pair_within) << b << " " << T;
  }
}

TEST(PoleSizeLimit, TheRefusalCarriesTheMessage) {
  const rt::Status refused =
      require_pole_size_within(float_list({1.0, 21.0}), float_value(1.0), 20.0, kMessage);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message, kMessage);
}

}  // namespace pole_size_limit_test
}  // namespace ob::control
