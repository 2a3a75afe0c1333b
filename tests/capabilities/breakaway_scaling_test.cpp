// Breakaway points of a plant and of its frequency-scaled copies G(s / alpha), alpha = 10^k for
// k = -4 ... 4: the copies have the same number of points, each alpha times the plant's, with
// the gains times alpha^(deg D - deg N). Random plants from a fixed seed, up to sixth order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "json/writer.h"
#include "solve_answers.h"

namespace breakaway_scaling_test {

using namespace ob::capability_tests;
using ob::json::Value;

constexpr int kPlants = 120;
constexpr double kRelative = 1e-9;

using Poly = std::vector<double>;  // highest power first

// Uniform in [low, high) from the generator's bits, the same on every standard library.
double uniform(std::mt19937_64& bits, double low, double high) {
  return low + (high - low) * static_cast<double>(bits() >> 11) * 0x1.0p-53;
}

Poly times(const Poly& p, const Poly& q) {
  Poly r(p.size() + q.size() - 1, 0.0);
  for (std::size_t i = 0; i < p.size(); ++i)
    for (std::size_t j = 0; j < q.size(); ++j) r[i + j] += p[i] * q[j];
  return r;
}

// A monic polynomial of the given degree with roots of magnitude 0.1 to 10 (a quarter of them
// in the right half-plane), real or in complex pairs, times a gain of either sign.
Poly random_polynomial(std::mt19937_64& bits, int degree, double gain) {
  Poly p{gain};
  int left = degree;
  while (left > 0) {
    const double size = std::pow(10.0, uniform(bits, -1.0, 1.0));
    const double side = uniform(bits, 0.0, 1.0) < 0.25 ? 1.0 : -1.0;
    if (left >= 2 && uniform(bits, 0.0, 1.0) < 0.4) {
      const double angle = uniform(bits, 0.2, 1.4);
      p = times(p, {1.0, -2.0 * side * size * std::cos(angle), size * size});
      left -= 2;
    } else {
      p = times(p, {1.0, -side * size});
      left -= 1;
    }
  }
  return p;
}

// p(s / alpha) times alpha^deg p: coefficient i (of s^(deg - i)) times alpha^i.
Poly scaled(const Poly& p, double alpha) {
  Poly q = p;
  for (std::size_t i = 0; i < q.size(); ++i) q[i] *= std::pow(alpha, static_cast<double>(i));
  return q;
}

std::string list_text(const Poly& p) {
  std::ostringstream out;
  out.precision(17);
  for (std::size_t i = 0; i < p.size(); ++i) out << (i == 0 ? "[" : ",") << p[i];
  out << "]";
  return out.str();
}

std::vector<double> numbers(const Value& list) {
  std::vector<double> out;
  for (const Value& v : list.items()) out.push_back(v.to_double().value_or(NAN));
  return out;
}

struct Points {
  std::vector<double> points, gains;
};

// Each list within kRelative of its largest entry, once the copy is scaled back.
bool same_shape(const std::vector<double>& plant, const std::vector<double>& copy, double factor) {
  if (plant.size() != copy.size()) return false;
  double scale = 0.0;
  for (double x : plant) scale = std::max(scale, std::fabs(x));
  for (std::size_t i = 0; i < plant.size(); ++i)
    if (!(std::fabs(copy[i] / factor - plant[i]) <= kRelative * scale)) return false;
  return true;
}

TEST(BreakawayScaling, FrequencyScaledCopiesHaveTheSamePointsScaled) {
  std::mt19937_64 bits(20240613);
  int with_points = 0;
  for (int plant = 0; plant < kPlants; ++plant) {
    const int den_degree = 2 + static_cast<int>(bits() % 5);
    const int num_degree = static_cast<int>(bits() % static_cast<std::uint64_t>(den_degree));
    const Poly num = random_polynomial(bits, num_degree, uniform(bits, 0.5, 5.0) * (bits() % 2 ? 1.0 : -1.0));
    const Poly den = random_polynomial(bits, den_degree, 1.0);
    Points reference;
    for (int k = -4; k <= 4; ++k) {
      const double alpha = std::pow(10.0, k);
      const std::string inputs =
          R"({"num":)" + list_text(scaled(num, alpha)) + R"(,"den":)" + list_text(scaled(den, alpha)) + "}";
      const Value answer = solve("ctrl_breakaway_points", inputs);
      ASSERT_EQ(text_of(answer, "outcome"), "SOLVED") << inputs << ob::json::write(answer);
      const Value values = values_of(answer);
      const Points found{numbers(*values.find("points")), numbers(*values.find("gains"))};
      if (k == -4) {
        reference = found;
        if (!found.points.empty()) ++with_points;
        continue;
      }
      const double point_factor = alpha / 1e-4;
      const double gain_factor = std::pow(point_factor, den_degree - num_degree);
      EXPECT_TRUE(same_shape(reference.points, found.points, point_factor) &&
                  same_shape(reference.gains, found.gains, gain_factor))
          << "plant " << plant << " alpha " << alpha << " " << inputs << "\n  " << ob::json::write(values);
    }
  }
  // The sweep must exercise the points, not only their absence.
  EXPECT_GE(with_points, kPlants / 2);
}

}  // namespace breakaway_scaling_test
