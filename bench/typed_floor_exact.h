#pragma once
// The typed floor's exact arithmetic: a float matrix made exact as integers over a common power of
// two, the characteristic polynomial by Faddeev-LeVerrier, the Lyapunov equation's Kronecker
// system solved by fraction-free Gauss-Jordan elimination with the largest pivot, and determinants
// by fraction-free elimination. The algorithm is the model's; the numbers are machine numbers
// instead of runtime Fractions: 128-bit machine integers with every operation checked (a value
// that does not fit ends the computation with nothing), or GMP integers for the inputs whose
// values do not fit there (decimal entries made exact, larger integers).

#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "matrix/fast_paths/machine_integers.h"

namespace typed_floor {

using ob::control::Int128;

// The operations on each kind of integer: checked on machine integers, always done on GMP ones.
inline bool add_product(Int128& x, Int128 a, Int128 b) {
  return ob::control::add_product(x, a, b);
}
inline bool subtract_product(Int128& x, Int128 a, Int128 b) {
  return ob::control::subtract_product(x, a, b);
}
inline bool multiply(Int128 a, Int128 b, Int128& x) {
  return ob::control::multiply(a, b, x);
}
inline bool divide_exactly(Int128 a, Int128 b, Int128& x) {
  return ob::control::divide_exactly(a, b, x);
}
inline bool add(Int128 a, Int128 b, Int128& x) {
  return !__builtin_add_overflow(a, b, &x);
}
inline bool magnitude_below(Int128 a, Int128 b) {
  return ob::control::magnitude(a) < ob::control::magnitude(b);
}
inline double quotient(Int128 a, Int128 b) {
  return static_cast<double>(a) / static_cast<double>(b);
}
inline Int128 gcd(Int128 a, Int128 b) {
  unsigned __int128 x = ob::control::magnitude(a), y = ob::control::magnitude(b);
  while (y != 0) x = std::exchange(y, x % y);
  return static_cast<Int128>(x);
}

inline bool add_product(mpz_class& x, const mpz_class& a, const mpz_class& b) {
  mpz_addmul(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return true;
}
inline bool subtract_product(mpz_class& x, const mpz_class& a, const mpz_class& b) {
  mpz_submul(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return true;
}
inline bool multiply(const mpz_class& a, const mpz_class& b, mpz_class& x) {
  mpz_mul(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return true;
}
inline bool divide_exactly(const mpz_class& a, const mpz_class& b, mpz_class& x) {
  mpz_divexact(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return true;
}
inline bool add(const mpz_class& a, const mpz_class& b, mpz_class& x) {
  mpz_add(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return true;
}
inline bool magnitude_below(const mpz_class& a, const mpz_class& b) {
  return mpz_cmpabs(a.get_mpz_t(), b.get_mpz_t()) < 0;
}
inline double quotient(const mpz_class& a, const mpz_class& b) {
  return mpq_class(a, b).get_d();
}
inline mpz_class gcd(const mpz_class& a, const mpz_class& b) {
  mpz_class g;
  mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return g;
}

// An n x n matrix of integers over the common denominator `denominator`, row by row.
template <class Integer>
struct IntegerMatrix {
  std::size_t n = 0;
  std::vector<Integer> entries;
  Integer denominator = 1;
  Integer& at(std::size_t i, std::size_t j) { return entries[i * n + j]; }
  const Integer& at(std::size_t i, std::size_t j) const { return entries[i * n + j]; }
};

// Each double is m 2^e exactly; all of them over 2^k, k the most fractional bits of any.
template <class Integer>
std::optional<IntegerMatrix<Integer>> exact_matrix(const std::vector<std::vector<double>>& M) {
  IntegerMatrix<Integer> exact{M.size(), {}, 1};
  int fractional_bits = 0;
  for (const auto& row : M) {
    for (double x : row) {
      if (!std::isfinite(x)) return std::nullopt;
      double scaled = x;
      int bits = 0;
      while (scaled != std::floor(scaled) && bits < 1100) scaled *= 2.0, ++bits;
      fractional_bits = std::max(fractional_bits, bits);
    }
  }
  mpz_class denominator = 1;
  denominator <<= fractional_bits;
  for (const auto& row : M) {
    for (double x : row) {
      if (!std::isfinite(std::ldexp(x, fractional_bits))) return std::nullopt;
      const mpz_class scaled(std::ldexp(x, fractional_bits));
      if constexpr (std::is_same_v<Integer, Int128>) {
        const std::optional<Int128> value = ob::control::machine_integer(scaled);
        if (!value) return std::nullopt;
        exact.entries.push_back(*value);
      } else {
        exact.entries.push_back(scaled);
      }
    }
  }
  if constexpr (std::is_same_v<Integer, Int128>) {
    const std::optional<Int128> d = ob::control::machine_integer(denominator);
    if (!d) return std::nullopt;
    exact.denominator = *d;
  } else {
    exact.denominator = denominator;
  }
  return exact;
}

// The coefficients of det(sI - A) as doubles: cb_k / d^k of the integer recursion on d A.
template <class Integer>
std::optional<std::vector<double>> char_poly(const IntegerMatrix<Integer>& A) {
  const std::size_t n = A.n;
  std::vector<Integer> M(n * n, 0), AM(n * n, 0);
  std::vector<double> coefficients{1.0};
  Integer c = 1, power = 1, next_power;
  for (std::size_t k = 1; k <= n; ++k) {
    M = AM;
    for (std::size_t i = 0; i < n; ++i) {
      if (!add(M[i * n + i], c, M[i * n + i])) return std::nullopt;
    }
    Integer trace = 0;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        Integer total = 0;
        for (std::size_t m = 0; m < n; ++m) {
          if (!add_product(total, A.at(i, m), M[m * n + j])) return std::nullopt;
        }
        AM[i * n + j] = total;
      }
      if (!add(trace, AM[i * n + i], trace)) return std::nullopt;
    }
    if (!divide_exactly(trace, -static_cast<Integer>(k), c)) return std::nullopt;
    if (!multiply(power, A.denominator, next_power)) return std::nullopt;
    power = next_power;
    coefficients.push_back(quotient(c, power));
  }
  return coefficients;
}

// det of an integer matrix by Bareiss elimination below the first non-zero pivot.
template <class Integer>
std::optional<Integer> determinant(IntegerMatrix<Integer> B) {
  const std::size_t n = B.n;
  Integer previous = 1, x;
  bool negative = false;
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t p = c;
    while (p < n && B.at(p, c) == 0) ++p;
    if (p == n) return Integer(0);
    if (p != c) {
      for (std::size_t k = 0; k < n; ++k) std::swap(B.at(c, k), B.at(p, k));
      negative = !negative;
    }
    for (std::size_t r = c + 1; r < n; ++r) {
      for (std::size_t k = c + 1; k < n; ++k) {
        if (!multiply(B.at(r, k), B.at(c, c), x) || !subtract_product(x, B.at(r, c), B.at(c, k)) ||
            !divide_exactly(x, previous, B.at(r, k)))
          return std::nullopt;
      }
      B.at(r, c) = 0;
    }
    previous = B.at(c, c);
  }
  return negative ? Integer(-previous) : previous;
}

// N / D with the common factor of D and every entry divided out, as reduced Fractions would have
// it (their determinants are then far smaller).
template <class Integer>
void reduce(IntegerMatrix<Integer>& N) {
  Integer common = N.denominator;
  for (const Integer& x : N.entries) common = gcd(common, x);
  for (Integer& x : N.entries) x /= common;
  N.denominator /= common;
}

// The solution of M^T X + X M + Q = 0 as N / (2 det e): N = X' + X'^T on integers, X' the
// fraction-free solution of the n^2 Kronecker equations over their determinant (the right-hand
// sides written e times too large, e the denominator of Q).
template <class Integer>
struct LyapunovSolution {
  IntegerMatrix<Integer> N;  // its denominator is 2 det e
};

template <class Integer>
std::optional<LyapunovSolution<Integer>> solve_lyapunov(const IntegerMatrix<Integer>& M,
                                                        const IntegerMatrix<Integer>& Q) {
  const std::size_t n = M.n, size = n * n, width = size + 1;
  std::vector<std::vector<Integer>> rows(size, std::vector<Integer>(width, 0));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      std::vector<Integer>& row = rows[i * n + j];
      for (std::size_t k = 0; k < n; ++k) {
        if (!add(row[k * n + j], M.at(k, i), row[k * n + j]) ||
            !add(row[i * n + k], M.at(k, j), row[i * n + k]))
          return std::nullopt;
      }
      if (!subtract_product(row[size], Q.at(i, j), M.denominator)) return std::nullopt;
    }
  }
  Integer previous = 1, product;
  for (std::size_t c = 0; c < size; ++c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < size; ++r) {
      if (magnitude_below(rows[p][c], rows[r][c])) p = r;
    }
    if (rows[p][c] == 0) return std::nullopt;
    std::swap(rows[c], rows[p]);
    for (std::size_t r = 0; r < size; ++r) {
      if (r == c) continue;
      const Integer factor = rows[r][c];
      for (std::size_t k = c + 1; k < width; ++k) {
        Integer& x = rows[r][k];
        if (factor == 0 && x == 0) continue;
        if (!multiply(x, rows[c][c], product) || !subtract_product(product, factor, rows[c][k]) ||
            !divide_exactly(product, previous, x))
          return std::nullopt;
      }
      rows[r][c] = 0;
      if (r < c) rows[r][r] = rows[c][c];
    }
    previous = rows[c][c];
  }
  // Each row was written times M's denominator, its right-hand side times Q's more.
  Integer twice_determinant;
  if (!multiply(2 * previous, Q.denominator, twice_determinant)) return std::nullopt;
  LyapunovSolution<Integer> solution{
      IntegerMatrix<Integer>{n, std::vector<Integer>(size, 0), twice_determinant}};
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (!add(rows[i * n + j][size], rows[j * n + i][size], solution.N.at(i, j))) return std::nullopt;
    }
  }
  reduce(solution.N);
  return solution;
}

// Every leading principal minor of N / D positive, each a determinant of its own.
template <class Integer>
std::optional<bool> positive_definite(const IntegerMatrix<Integer>& N) {
  bool all_positive = true;
  for (std::size_t k = 1; k <= N.n; ++k) {
    IntegerMatrix<Integer> block{k, {}, N.denominator};
    for (std::size_t i = 0; i < k; ++i) {
      for (std::size_t j = 0; j < k; ++j) block.entries.push_back(N.at(i, j));
    }
    const std::optional<Integer> minor = determinant(block);
    if (!minor) return std::nullopt;
    // The minor of N / D is det / D^k: its sign is det's times D's to the k.
    const bool positive = (*minor > 0) == (N.denominator > 0 || k % 2 == 0) && *minor != 0;
    all_positive = all_positive && positive;
  }
  return all_positive;
}

}  // namespace typed_floor
