// The typed floors of the two float cases of the comparison with GNU Octave, lqr_6x6 and
// zoh_deg8: the engine's routes with no runtime values between their steps. Where the engine's
// core is native it is called here on typed inputs (the Riccati doubling, Newton steps and proof
// on balls, the certified eigenvalues, the hold on Arb
// balls); what the engine does on runtime values is written on plain numbers: the input checks,
// the exact controllability and closed-loop tests on rationals and integers
// (typed_floor_exact.h), and the rounding of the outputs to 12 digits; the |pole| T test is the
// engine's own (its certified roots are native).

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/runtime_values.h"
#include "matrix/fast_paths/integer_determinant.h"
#include "matrix/riccati/solve.h"
#include "numerics/hold_equivalent.h"
#include "procedures/pole_size_limit.h"
#include "typed_floor_answer.h"
#include "typed_floor_exact.h"

namespace typed_floor_float_bench {

using ob::control::RiccatiForm;
using typed_floor::Answer;
using typed_floor::Doubles;
using typed_floor::ExactMatrix;
using typed_floor::ExactPolynomial;
using typed_floor::Rational;
using Vector = std::vector<double>;

// ---- zoh_deg8: the |pole| T test, the hold modulo den, and the discretization's normal form.

// |pole| T <= 20 as the engine decides it: its own test, on the certified poles.
bool pole_size_within_limit(const Vector& den, double T) {
  return ob::control::require_pole_size_within(ob::control::float_list(den), ob::rt::PyValue::from_float(T),
                                               20.0, "")
      .ok();
}

// numz padded to denz's length, both divided by denz's leading coefficient, numz's entries at
// most 1e-13 of its largest (at least 1e-300) made 0.
std::string normal_form(Vector numz, Vector denz) {
  const double lead = denz[0];
  numz.insert(numz.begin(), denz.size() - numz.size(), 0.0);
  double largest = 0.0;
  for (double& x : numz) largest = std::max(largest, std::abs(x /= lead));
  for (double& x : denz) x /= lead;
  const double threshold = 1e-13 * std::max(1e-300, largest);
  for (double& x : numz) x = std::abs(x) <= threshold ? 0.0 : x;
  Answer out;
  out.numbers(numz);
  out.numbers(denz);
  return std::move(out).text();
}

std::optional<std::string> zero_order_hold(const Vector& num, const Vector& den, double T) {
  if (!(T > 0.0) || num.size() > den.size() || !pole_size_within_limit(den, T)) return std::nullopt;
  const ob::rt::Result<ob::control::HoldPolynomials> hold =
      ob::control::hold_equivalent(num, den, T, ob::control::Hold::kZeroOrder);
  if (!hold.ok()) return std::nullopt;
  return normal_form(hold.value().numz, hold.value().denz);
}

// ---- lqr_6x6: the weights checked, (A, B) controllable, the Riccati solve's own steps and its
// ---- proof, and the poles of the closed loop formed exactly.

// The controllability matrix [B, A B, ..., A^(n-1) B] in rationals: of rank n exactly when its
// determinant is not zero.
bool controllable(const ExactMatrix& A, const Vector& B) {
  const std::size_t n = A.n;
  std::vector<std::vector<Rational>> columns{std::vector<Rational>(B.begin(), B.end())};
  while (columns.size() < n) {
    std::vector<Rational> next(n, Rational(0));
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t k = 0; k < n; ++k) next[i] += A.at(i, k) * columns.back()[k];
    }
    columns.push_back(std::move(next));
  }
  ExactMatrix W{n, {}};
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) W.entries.push_back(columns[j][i]);
  }
  const auto det = ob::control::exact_determinant_on_integers(W.view(), n);
  return det && det->det != 0;
}

// A - B K, the doubles of the gain taken exactly.
ExactMatrix closed_loop(const ExactMatrix& A, const Vector& B, const Vector& K) {
  ExactMatrix Acl = A;
  for (std::size_t i = 0; i < A.n; ++i) {
    for (std::size_t j = 0; j < A.n; ++j) Acl.entries[i * A.n + j] -= Rational(B[i]) * Rational(K[j]);
  }
  return Acl;
}

std::optional<std::string> lqr(const Doubles& A_floats, const Vector& B, const Doubles& Q_floats, double R) {
  const std::size_t n = A_floats.size();
  const ExactMatrix A = typed_floor::exact(A_floats), Q = typed_floor::exact(Q_floats);
  const auto definite = ob::control::leading_minors_on_integers(Q.view(), n);
  if (!Q.symmetric() || !definite || !definite->positive_definite || !(R > 0.0) || !controllable(A, B))
    return std::nullopt;
  const ob::control::RiccatiOperands o{A_floats, Q_floats, B, R, n};
  const auto proven = ob::control::proven_riccati_solution(o, RiccatiForm::Continuous);
  if (!proven.ok() || !proven.value()) return std::nullopt;
  const ob::control::ProvenRiccati& solution = *proven.value();
  if (!solution.P || !solution.K) return std::nullopt;
  const ExactPolynomial p = typed_floor::char_poly(closed_loop(A, B, *solution.K));
  const auto poles = ob::control::shown_roots(p);
  if (!poles.ok()) return std::nullopt;
  Answer out;
  out.numbers(*solution.K);
  for (const Vector& row : *solution.P) out.numbers(row);
  out.numbers(typed_floor::shown_parts(poles.value()));
  return std::move(out).text();
}

const Doubles kA = {{-2, 1, 0, 0, 0, 0}, {1, -2, 1, 0, 0, 0}, {0, 1, -2, 1, 0, 0},
                    {0, 0, 1, -2, 1, 0}, {0, 0, 0, 1, -2, 1}, {0, 0, 0, 0, 1, -2}};

const bool kRegistered = [] {
  typed_floor::register_floor("zoh_deg8", [] {
    return zero_order_hold({1, 2, 3, 4, 5, 6, 7, 8}, {1, 36, 546, 4536, 22449, 67284, 118124, 109584, 40320},
                           0.1);
  });
  typed_floor::register_floor("lqr_6x6", [] {
    return lqr(kA, {0, 0, 0, 0, 0, 1}, typed_floor::identity(6), 1.0);
  });
  return true;
}();

}  // namespace typed_floor_float_bench
