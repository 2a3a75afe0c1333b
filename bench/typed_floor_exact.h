#pragma once
// The typed floor's exact arithmetic: a float matrix made exact as integers over a common power of
// two, the characteristic polynomial by Faddeev-LeVerrier, the Lyapunov equation's Kronecker
// system solved by fraction-free Gauss-Jordan elimination with the largest pivot, and determinants
// by fraction-free elimination, all on 128-bit machine integers with every operation checked. The
// algorithm is the model's; the numbers are machine numbers instead of runtime Fractions. A value
// that does not fit ends the computation with nothing (the comparison cases all fit).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "matrix/fast_paths/machine_integers.h"

namespace typed_floor {

using ob::control::Int128;

// An n x n matrix of integers over the common denominator `denominator`, row by row.
struct IntegerMatrix {
  std::size_t n = 0;
  std::vector<Int128> entries;
  Int128 denominator = 1;
  Int128& at(std::size_t i, std::size_t j) { return entries[i * n + j]; }
  Int128 at(std::size_t i, std::size_t j) const { return entries[i * n + j]; }
};

// Each double is m 2^e exactly; all of them over 2^k, k the most fractional bits of any.
inline std::optional<IntegerMatrix> exact_matrix(const std::vector<std::vector<double>>& M) {
  IntegerMatrix exact{M.size(), {}, 1};
  int fractional_bits = 0;
  for (const auto& row : M) {
    for (double x : row) {
      if (!std::isfinite(x)) return std::nullopt;
      double scaled = x;
      int bits = 0;
      while (scaled != std::floor(scaled) && bits < 100) scaled *= 2.0, ++bits;
      fractional_bits = std::max(fractional_bits, bits);
    }
  }
  if (fractional_bits > 60) return std::nullopt;
  exact.denominator = Int128{1} << fractional_bits;
  for (const auto& row : M) {
    for (double x : row) {
      const double scaled = std::ldexp(x, fractional_bits);
      if (std::fabs(scaled) >= std::ldexp(1.0, 126)) return std::nullopt;
      exact.entries.push_back(static_cast<Int128>(scaled));
    }
  }
  return exact;
}

// The coefficients of det(sI - A) as doubles: cb_k / d^k of the integer recursion on d A.
inline std::optional<std::vector<double>> char_poly(const IntegerMatrix& A) {
  using ob::control::add_product;
  using ob::control::divide_exactly;
  const std::size_t n = A.n;
  std::vector<Int128> M(n * n, 0), AM(n * n, 0);
  std::vector<double> coefficients{1.0};
  Int128 c = 1;
  double power = 1.0;
  for (std::size_t k = 1; k <= n; ++k) {
    M = AM;
    for (std::size_t i = 0; i < n; ++i) {
      if (__builtin_add_overflow(M[i * n + i], c, &M[i * n + i])) return std::nullopt;
    }
    Int128 trace = 0;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        Int128 total = 0;
        for (std::size_t m = 0; m < n; ++m) {
          if (!add_product(total, A.at(i, m), M[m * n + j])) return std::nullopt;
        }
        AM[i * n + j] = total;
      }
      if (__builtin_add_overflow(trace, AM[i * n + i], &trace)) return std::nullopt;
    }
    if (!divide_exactly(trace, -static_cast<Int128>(k), c)) return std::nullopt;
    power *= static_cast<double>(A.denominator);
    coefficients.push_back(static_cast<double>(c) / power);
  }
  return coefficients;
}

// det of an integer matrix by Bareiss elimination below the first non-zero pivot.
inline std::optional<Int128> determinant(IntegerMatrix B) {
  const std::size_t n = B.n;
  Int128 previous = 1;
  bool negative = false;
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t p = c;
    while (p < n && B.at(p, c) == 0) ++p;
    if (p == n) return Int128{0};
    if (p != c) {
      for (std::size_t k = 0; k < n; ++k) std::swap(B.at(c, k), B.at(p, k));
      negative = !negative;
    }
    for (std::size_t r = c + 1; r < n; ++r) {
      for (std::size_t k = c + 1; k < n; ++k) {
        Int128 x;
        if (!ob::control::multiply(B.at(r, k), B.at(c, c), x) ||
            !ob::control::subtract_product(x, B.at(r, c), B.at(c, k)) ||
            !ob::control::divide_exactly(x, previous, B.at(r, k)))
          return std::nullopt;
      }
      B.at(r, c) = 0;
    }
    previous = B.at(c, c);
  }
  return negative ? -previous : previous;
}

inline unsigned __int128 gcd(unsigned __int128 a, unsigned __int128 b) {
  while (b != 0) a = std::exchange(b, a % b);
  return a;
}

// N / D with the common factor of D and every entry divided out, as reduced Fractions would have
// it (their determinants are then far smaller).
inline void reduce(IntegerMatrix& N) {
  unsigned __int128 common = ob::control::magnitude(N.denominator);
  for (Int128 x : N.entries) common = gcd(common, ob::control::magnitude(x));
  const auto factor = static_cast<Int128>(common);
  for (Int128& x : N.entries) x /= factor;
  N.denominator /= factor;
}

// The solution of M^T X + X M + Q = 0 as N / (2 det): N = X' + X'^T on integers, X' the
// fraction-free solution of the n^2 Kronecker equations over their determinant.
struct LyapunovSolution {
  IntegerMatrix N;  // its denominator is 2 det
};

inline std::optional<LyapunovSolution> solve_lyapunov(const IntegerMatrix& M, const IntegerMatrix& Q) {
  const std::size_t n = M.n, size = n * n, width = size + 1;
  std::vector<std::vector<Int128>> rows(size, std::vector<Int128>(width, 0));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      std::vector<Int128>& row = rows[i * n + j];
      for (std::size_t k = 0; k < n; ++k) {
        if (!ob::control::add_product(row[k * n + j], M.at(k, i), Q.denominator) ||
            !ob::control::add_product(row[i * n + k], M.at(k, j), Q.denominator))
          return std::nullopt;
      }
      if (!ob::control::subtract_product(row[size], Q.at(i, j), M.denominator)) return std::nullopt;
    }
  }
  Int128 previous = 1;
  for (std::size_t c = 0; c < size; ++c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < size; ++r) {
      if (ob::control::magnitude(rows[p][c]) < ob::control::magnitude(rows[r][c])) p = r;
    }
    if (rows[p][c] == 0) return std::nullopt;
    std::swap(rows[c], rows[p]);
    for (std::size_t r = 0; r < size; ++r) {
      if (r == c) continue;
      const Int128 factor = rows[r][c];
      for (std::size_t k = c + 1; k < width; ++k) {
        Int128& x = rows[r][k];
        if (factor == 0 && x == 0) continue;
        Int128 product;
        if (!ob::control::multiply(x, rows[c][c], product) ||
            !ob::control::subtract_product(product, factor, rows[c][k]) ||
            !ob::control::divide_exactly(product, previous, x))
          return std::nullopt;
      }
      rows[r][c] = 0;
      if (r < c) rows[r][r] = rows[c][c];
    }
    previous = rows[c][c];
  }
  LyapunovSolution solution{IntegerMatrix{n, std::vector<Int128>(size, 0), 2 * previous}};
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (__builtin_add_overflow(rows[i * n + j][size], rows[j * n + i][size], &solution.N.at(i, j)))
        return std::nullopt;
    }
  }
  reduce(solution.N);
  return solution;
}

// Every leading principal minor of N / D positive, each a determinant of its own.
inline std::optional<bool> positive_definite(const IntegerMatrix& N) {
  bool all_positive = true;
  for (std::size_t k = 1; k <= N.n; ++k) {
    IntegerMatrix block{k, {}, N.denominator};
    for (std::size_t i = 0; i < k; ++i) {
      for (std::size_t j = 0; j < k; ++j) block.entries.push_back(N.at(i, j));
    }
    const std::optional<Int128> minor = determinant(block);
    if (!minor) return std::nullopt;
    // The minor of N / D is det / D^k: its sign is det's times D's to the k.
    const bool positive = (*minor > 0) == (N.denominator > 0 || k % 2 == 0) && *minor != 0;
    all_positive = all_positive && positive;
  }
  return all_positive;
}

}  // namespace typed_floor
