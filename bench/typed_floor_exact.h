#pragma once
// The typed floor's exact arithmetic: a matrix of doubles taken as the exact rationals they are,
// the engine's integer operations on both kinds of integer (128-bit machine integers with every
// operation checked, GMP integers where a value does not fit there), the characteristic
// polynomial by the Faddeev-LeVerrier recursion on integers over the common denominator (the
// engine's own route for Fractions, which reaches it only through runtime values), and the
// eigenvalues shown from that polynomial by the engine's certified routine itself.

#include <gmpxx.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "matrix/exact_spectrum.h"
#include "matrix/fast_paths/machine_integers.h"
#include "matrix/fast_paths/scaled_integers.h"
#include "runtime/convert.h"

namespace typed_floor {

using ob::control::Int128;
using ob::control::RationalPolynomial;
using ob::control::ShownEigenvalue;
using Rational = ob::rt::Rational;
using Doubles = std::vector<std::vector<double>>;

// A square matrix of exact rationals, row by row.
struct ExactMatrix {
  std::size_t n = 0;
  std::vector<Rational> entries;

  const Rational& at(std::size_t i, std::size_t j) const { return entries[i * n + j]; }
  bool symmetric() const {
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (at(i, j) != at(j, i)) return false;
      }
    }
    return true;
  }
  // Each entry as the nearest double, as a Fraction becomes a float.
  std::vector<double> nearest_doubles() const {
    std::vector<double> doubles;
    for (const Rational& x : entries) doubles.push_back(ob::rt::rational_to_double_nearest(x));
    return doubles;
  }
  // The entries as the engine's integer cores read them.
  std::vector<const Rational*> view() const {
    std::vector<const Rational*> pointers;
    for (const Rational& x : entries) pointers.push_back(&x);
    return pointers;
  }
};

inline Doubles identity(std::size_t n) {
  Doubles I(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) I[i][i] = 1.0;
  return I;
}

inline ExactMatrix exact(const Doubles& M) {
  ExactMatrix exact{M.size(), {}};
  for (const auto& row : M) {
    for (double x : row) exact.entries.emplace_back(x);
  }
  return exact;
}

// The integer operations of the exact routes, each false where the value does not fit.
using ob::control::add_product;
using ob::control::divide_exactly;
using ob::control::multiply;
using ob::control::subtract_product;
inline bool add(Int128& x, Int128 y) {
  return !__builtin_add_overflow(x, y, &x);
}
inline bool negate(Int128& x) {
  return !__builtin_sub_overflow(Int128{0}, x, &x);
}

inline bool add(mpz_class& x, const mpz_class& y) {
  x += y;
  return true;
}
inline bool negate(mpz_class& x) {
  mpz_neg(x.get_mpz_t(), x.get_mpz_t());
  return true;
}
inline bool multiply(const mpz_class& a, const mpz_class& b, mpz_class& x) {
  mpz_mul(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return true;
}
inline bool add_product(mpz_class& x, const mpz_class& a, const mpz_class& b) {
  mpz_addmul(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return true;
}
inline bool subtract_product(mpz_class& x, const mpz_class& a, const mpz_class& b) {
  mpz_submul(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return true;
}
inline bool divide_exactly(const mpz_class& a, const mpz_class& b, mpz_class& x) {
  mpz_divexact(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return true;
}

// x / d^k as a reduced rational.
inline Rational over_power(const mpz_class& x, const mpz_class& power) {
  Rational q(x, power);
  q.canonicalize();
  return q;
}
inline Rational over_power(Int128 x, const mpz_class& power) {
  return over_power(ob::control::gmp_integer(x), power);
}

// cb_0 ... cb_n of the recursion on Ab = d A, each over d^k: det(sI - A) by ascending power.
template <class Integer>
std::optional<RationalPolynomial> char_poly_on(const std::vector<Integer>& Ab, std::size_t n,
                                               const mpz_class& d) {
  std::vector<Integer> coefficients{1}, AM(n * n, 0), M;
  for (std::size_t k = 1; k <= n; ++k) {
    M = AM;
    for (std::size_t i = 0; i < n; ++i) {
      if (!add(M[i * n + i], coefficients.back())) return std::nullopt;
    }
    Integer trace = 0;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        Integer total = 0;
        for (std::size_t m = 0; m < n; ++m) {
          if (!add_product(total, Ab[i * n + m], M[m * n + j])) return std::nullopt;
        }
        AM[i * n + j] = total;
      }
      if (!add(trace, AM[i * n + i])) return std::nullopt;
    }
    Integer c;
    if (!divide_exactly(trace, Integer(-static_cast<long>(k)), c)) return std::nullopt;
    coefficients.push_back(c);
  }
  RationalPolynomial p(n + 1);
  mpz_class power = 1;
  for (std::size_t k = 0; k <= n; ++k, power *= d) p[n - k] = over_power(coefficients[k], power);
  return p;
}

// On machine integers where every value fits, on GMP integers otherwise, as the engine.
inline RationalPolynomial char_poly(const ExactMatrix& A) {
  const ob::control::ScaledIntegers scaled = ob::control::scaled_to_integers(A.view());
  if (const auto machine = ob::control::on_machine_integers(scaled)) {
    if (auto p = char_poly_on(machine->entries, A.n, scaled.denominator)) return std::move(*p);
  }
  return *char_poly_on(scaled.entries, A.n, scaled.denominator);
}

// A matrix's characteristic polynomial and its eigenvalues as the engine shows them.
struct Spectrum {
  RationalPolynomial char_poly;  // by ascending power
  std::vector<ShownEigenvalue> eigenvalues;
  double largest_real = 0.0;
};

// The eigenvalues' parts as the engine's answer lists them: a real one's value, a complex one's
// real and imaginary parts.
inline std::vector<double> shown_parts(const std::vector<ShownEigenvalue>& eigenvalues) {
  std::vector<double> parts;
  for (const ShownEigenvalue& e : eigenvalues) {
    parts.push_back(e.re);
    if (e.complex) parts.push_back(e.im);
  }
  return parts;
}

inline std::optional<Spectrum> spectrum(const ExactMatrix& A) {
  Spectrum s{char_poly(A), {}, 0.0};
  auto shown = ob::control::shown_roots(s.char_poly);
  if (!shown.ok() || shown.value().empty()) return std::nullopt;
  s.eigenvalues = std::move(shown.value());
  s.largest_real = s.eigenvalues.front().re;
  for (const ShownEigenvalue& e : s.eigenvalues) s.largest_real = std::max(s.largest_real, e.re);
  return s;
}

}  // namespace typed_floor
