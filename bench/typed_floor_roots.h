#pragma once
// The engine's polynomial root search (numerics/roots.cpp), which the |pole| T test of the holds
// runs on runtime values, on plain complex doubles: the same starting circle, Gauss-Seidel Aberth
// sweeps until a sweep's largest relative step is below 1e-17 or its starting estimates repeat an
// earlier sweep's bit for bit (the sweeps then cycle up to the 600th, whose start is taken from
// the cycle), three guarded Newton steps per root, a check for clustered estimates, and the roots
// rounded to 12 significant digits and sorted.

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace typed_floor {

using Complex = std::complex<double>;

// a / b as the runtime divides complex numbers (Smith's method: three real divisions), not the
// library's slower general one.
inline Complex quotient(Complex a, Complex b) {
  if (std::abs(b.real()) >= std::abs(b.imag())) {
    const double ratio = b.imag() / b.real(), denominator = b.real() + b.imag() * ratio;
    return {(a.real() + a.imag() * ratio) / denominator, (a.imag() - a.real() * ratio) / denominator};
  }
  const double ratio = b.real() / b.imag(), denominator = b.real() * ratio + b.imag();
  return {(a.real() * ratio + a.imag()) / denominator, (a.imag() * ratio - a.real()) / denominator};
}

inline Complex horner(const std::vector<double>& p, Complex z) {
  Complex value = p[0];
  for (std::size_t k = 1; k < p.size(); ++k) value = value * z + p[k];
  return value;
}

inline std::uint64_t bits_hash(const std::vector<Complex>& z) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (Complex x : z) {
    for (double part : {x.real(), x.imag()})
      hash = (hash ^ std::bit_cast<std::uint64_t>(part)) * 0x100000001b3u;
  }
  return hash;
}

inline bool same_bits(const std::vector<Complex>& x, const std::vector<Complex>& y) {
  return std::equal(x.begin(), x.end(), y.begin(), [](Complex u, Complex v) {
    return std::bit_cast<std::uint64_t>(u.real()) == std::bit_cast<std::uint64_t>(v.real()) &&
           std::bit_cast<std::uint64_t>(u.imag()) == std::bit_cast<std::uint64_t>(v.imag());
  });
}

// One Gauss-Seidel sweep; whether its largest relative step is below 1e-17.
inline bool aberth_sweep(const std::vector<double>& a, const std::vector<double>& da,
                         std::vector<Complex>& z) {
  double largest = 0.0;
  for (std::size_t i = 0; i < z.size(); ++i) {
    const Complex pz = horner(a, z[i]);
    if (pz == 0.0) continue;
    const Complex dpz = horner(da, z[i]);
    const Complex w = dpz != 0.0 ? quotient(pz, dpz) : pz * 0.001;
    Complex s = 0.0;
    for (std::size_t j = 0; j < z.size(); ++j) {
      if (j != i && z[j] != z[i]) s += quotient(1.0, z[i] - z[j]);
    }
    const Complex step = quotient(w, 1.0 - w * s);
    z[i] -= step;
    largest = std::max(largest, std::abs(step) / std::max(1.0, std::abs(z[i])));
  }
  return largest < 1e-17;
}

// The estimates after at most 600 sweeps, a repeated start ending them early.
inline std::vector<Complex> swept(const std::vector<double>& a, const std::vector<double>& da,
                                  std::vector<Complex> z) {
  constexpr std::size_t kMaxSweeps = 600;
  std::vector<std::vector<Complex>> starts;
  std::unordered_multimap<std::uint64_t, std::size_t> seen;
  for (std::size_t sweep = 0; sweep < kMaxSweeps; ++sweep) {
    const std::uint64_t hash = bits_hash(z);
    for (auto [place, last] = seen.equal_range(hash); place != last; ++place) {
      if (same_bits(starts[place->second], z)) {
        const std::size_t first = place->second, cycle = starts.size() - first;
        return starts[first + (kMaxSweeps - first) % cycle];
      }
    }
    seen.emplace(hash, starts.size());
    starts.push_back(z);
    if (aberth_sweep(a, da, z)) break;
  }
  return z;
}

inline std::vector<double> derivative(const std::vector<double>& p) {
  std::vector<double> d;
  for (std::size_t k = 0; k + 1 < p.size(); ++k) d.push_back(p[k] * static_cast<double>(p.size() - 1 - k));
  return d;
}

// Estimates within 1e-4 of each other form a cluster of m; its mean is refined by Newton's method
// on the (m - 1)-th derivative (at most 60 steps, until a step is below 1e-16 of it) and stands
// for all of them (the model first confirms the multiplicity from the derivatives). A lone
// estimate is its own cluster, refined on a itself.
inline std::vector<Complex> polished(const std::vector<double>& a, const std::vector<Complex>& z) {
  std::vector<Complex> result;
  std::vector<bool> done(z.size(), false);
  for (std::size_t k = 0; k < z.size(); ++k) {
    if (done[k]) continue;
    std::vector<std::size_t> cluster{k};
    for (std::size_t j = k + 1; j < z.size(); ++j) {
      if (!done[j] && std::abs(z[j] - z[k]) <= 1e-4 * std::max(1.0, std::abs(z[k]))) cluster.push_back(j);
    }
    std::vector<double> d = a;
    for (std::size_t order = 1; order < cluster.size(); ++order) d = derivative(d);
    const std::vector<double> dd = derivative(d);
    Complex centre = 0.0;
    for (std::size_t index : cluster) centre += z[index];
    centre /= static_cast<double>(cluster.size());
    for (int step_count = 0; step_count < 60; ++step_count) {
      const Complex slope = horner(dd, centre);
      if (slope == 0.0) break;
      const Complex step = quotient(horner(d, centre), slope);
      centre -= step;
      if (std::abs(step) <= 1e-16 * std::max(1.0, std::abs(centre))) break;
    }
    for (std::size_t index : cluster) {
      result.push_back(centre);
      done[index] = true;
    }
  }
  return result;
}

inline double round12(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", x);
  return std::strtod(text, nullptr);
}

// The roots of the polynomial p (highest power first, p[0] != 0, degree >= 2), tidied.
inline std::vector<Complex> roots(const std::vector<double>& p) {
  const std::size_t n = p.size() - 1;
  std::vector<double> a;
  for (double c : p) a.push_back(c / p[0]);
  const std::vector<double> da = derivative(a);
  double radius = std::pow(std::abs(a[n]), 1.0 / static_cast<double>(n));
  for (std::size_t k = 1; k <= n; ++k) radius = std::max(radius, std::sqrt(std::abs(a[k])) * 0.5);
  if (radius == 0.0) radius = 1.0;
  std::vector<Complex> z;
  for (std::size_t k = 0; k < n; ++k) {
    z.push_back(radius * std::exp(Complex(0.0, 2.0 * 3.141592653589793 * static_cast<double>(k) / n + 0.4)));
  }
  z = swept(a, da, std::move(z));
  for (Complex& x : z) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const Complex dpx = horner(da, x);
      if (dpx == 0.0) continue;
      const Complex step = quotient(horner(a, x), dpx);
      if (std::abs(step) < 0.001 * std::max(1.0, std::abs(x))) x -= step;
    }
  }
  z = polished(a, z);
  for (Complex& x : z) {
    const double im = std::abs(x.imag()) <= 1e-9 * std::max(1.0, std::abs(x)) ? 0.0 : x.imag();
    x = Complex(round12(x.real()), round12(im));
  }
  std::sort(z.begin(), z.end(), [](Complex u, Complex v) {
    return u.real() < v.real() || (u.real() == v.real() && u.imag() < v.imag());
  });
  return z;
}

}  // namespace typed_floor
