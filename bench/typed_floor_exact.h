#pragma once
// The typed floor's exact arithmetic: a matrix of doubles taken as the exact rationals they are,
// the characteristic polynomial by the engine's Faddeev-LeVerrier recursion on integers over the
// common denominator, and the eigenvalues shown from that polynomial by the engine's certified
// routine itself.

#include <gmpxx.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "matrix/exact_spectrum.h"
#include "matrix/fast_paths/exact_char_poly.h"
#include "matrix/fast_paths/scaled_integers.h"
#include "numerics/exact_polynomial.h"
#include "runtime/convert.h"

namespace typed_floor {

using ob::control::ExactPolynomial;
using ob::control::ShownRoot;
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

// det(sI - A) by ascending power, by the engine's recursion on integers.
inline ExactPolynomial char_poly(const ExactMatrix& A) {
  return ExactPolynomial(*ob::control::char_poly_of_scaled(ob::control::scaled_to_integers(A.view()), A.n));
}

// A matrix's characteristic polynomial and its eigenvalues as the engine shows them.
struct Spectrum {
  ExactPolynomial char_poly;
  std::vector<ShownRoot> eigenvalues;
  double largest_real = 0.0;
};

// The eigenvalues' parts as the engine's answer lists them: a real one's value, a complex one's
// real and imaginary parts.
inline std::vector<double> shown_parts(const std::vector<ShownRoot>& eigenvalues) {
  std::vector<double> parts;
  for (const ShownRoot& e : eigenvalues) {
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
  for (const ShownRoot& e : s.eigenvalues) s.largest_real = std::max(s.largest_real, e.re);
  return s;
}

}  // namespace typed_floor
