// The typed floors of the exact cases of the comparison with GNU Octave (eigenvalues, Lyapunov
// equation, controllability Gramian), each on three plants: the engine's own routes with no
// runtime values between their steps. The inputs start as the doubles the request reader gives and
// are taken exactly; the characteristic polynomial runs on integers (typed_floor_exact.h), and
// the eigenvalues, the Kronecker system's fraction-free solve and the determinants are the
// engine's native cores called on typed numbers. The Hurwitz test the Lyapunov and Gramian cases
// start with is the same certified spectrum.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "matrix/fast_paths/fraction_free_solve.h"
#include "matrix/fast_paths/integer_determinant.h"
#include "matrix/fast_paths/integer_kronecker_system.h"
#include "runtime/convert.h"
#include "typed_floor_answer.h"
#include "typed_floor_exact.h"

namespace typed_floor_bench {

using ob::control::FractionFreeNumerators;
using ob::control::FractionFreeOutcome;
using ob::control::LyapunovForm;
using typed_floor::Answer;
using typed_floor::Doubles;
using typed_floor::ExactMatrix;
using typed_floor::Rational;

const Doubles kA = {{-2, 1, 0, 0, 0, 0}, {1, -2, 1, 0, 0, 0}, {0, 1, -2, 1, 0, 0},
                    {0, 0, 1, -2, 1, 0}, {0, 0, 0, 1, -2, 1}, {0, 0, 0, 0, 1, -2}};
const std::vector<double> kB = {0, 0, 0, 0, 0, 1};
// The dense integer and decimal versions (bench/octave_comparison_cases.tsv).
const Doubles kDense = {{-7, 1, 2, -1, 1, 1},  {1, -6, 1, -1, 1, 1}, {2, 1, -7, 1, -1, 1},
                        {-1, 1, 1, -5, 1, -1}, {1, -1, 1, 1, -6, 1}, {1, 2, -1, 1, 1, -7}};
const std::vector<double> kDenseB = {1, 0, 2, -1, 1, 1};
const Doubles kDecimal = {{-7.2, 1.3, 2.1, -0.6, 1.4, 0.8}, {0.9, -6.4, 1.2, -1.1, 0.7, 1.3},
                          {2.2, 1.1, -6.8, 0.6, -1.3, 1.2}, {-0.8, 1.2, 0.9, -5.3, 1.1, -0.7},
                          {1.3, -0.9, 1.4, 0.8, -6.1, 1.2}, {0.7, 1.8, -1.2, 1.3, 0.9, -7.4}};
const std::vector<double> kDecimalB = {1.2, 0.5, 2.1, -0.7, 1.3, 0.9};

// ---- ctrl_ss_eigenvalues: the eigenvalues, the polynomial, the largest real part, stability.

std::optional<std::string> eigenvalues(const Doubles& A) {
  const std::optional<typed_floor::Spectrum> s = typed_floor::spectrum(typed_floor::exact(A));
  if (!s) return std::nullopt;
  Answer out;
  out.numbers(typed_floor::shown_parts(s->eigenvalues));
  for (long k = s->char_poly.degree(); k >= 0; --k) {
    out.number(ob::rt::rational_to_double_nearest(s->char_poly.coefficient(k)));
  }
  out.number(s->largest_real);
  out.verdict(s->largest_real < 0.0);
  return std::move(out).text();
}

// ---- The Lyapunov equation M^T X + X M + Q = 0 on integers, by the engine's exact solver.

// (X + X^T) / 2 of the solution, each entry reduced once; nothing for a singular system. The
// elimination prices its products as it runs, as the engine's solve does.
std::optional<ExactMatrix> lyapunov_solution(const ExactMatrix& M, const ExactMatrix& Q) {
  const std::size_t n = M.n;
  const FractionFreeNumerators x = ob::control::kronecker_numerators_of_scaled(
      ob::control::scaled_to_integers(M.view()), ob::control::scaled_to_integers(Q.view()), n,
      LyapunovForm::Continuous);
  if (x.status != FractionFreeOutcome::Status::Solved) return std::nullopt;
  const mpz_class twice = 2 * x.determinant;
  ExactMatrix P{n, {}};
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      P.entries.emplace_back(x.numerators[i * n + j] + x.numerators[j * n + i], twice);
      P.entries.back().canonicalize();
    }
  }
  return P;
}

bool hurwitz(const ExactMatrix& A) {
  const std::optional<typed_floor::Spectrum> s = typed_floor::spectrum(A);
  return s && s->largest_real < 0.0;
}

// ctrl_lyapunov: Q symmetric and A stable, then P of A^T P + P A + Q = 0, and whether P is
// positive definite (its leading minors, by the engine's integer determinants).
std::optional<std::string> lyapunov(const Doubles& A_floats, const Doubles& Q_floats) {
  const ExactMatrix A = typed_floor::exact(A_floats), Q = typed_floor::exact(Q_floats);
  if (!Q.symmetric() || !hurwitz(A)) return std::nullopt;
  const std::optional<ExactMatrix> P = lyapunov_solution(A, Q);
  if (!P) return std::nullopt;
  const auto definite = ob::control::leading_minors_on_integers(P->view(), P->n);
  if (!definite) return std::nullopt;
  Answer out;
  out.numbers(P->nearest_doubles());
  out.verdict(definite->positive_definite);
  return std::move(out).text();
}

// ctrl_ctrb_gramian: A stable, then W of A W + W A^T + B B^T = 0 and whether det W is not zero.
std::optional<std::string> gramian(const Doubles& A_floats, const std::vector<double>& B) {
  const ExactMatrix A = typed_floor::exact(A_floats);
  if (!hurwitz(A)) return std::nullopt;
  const std::size_t n = A.n;
  ExactMatrix At{n, {}}, weight{n, {}};
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      At.entries.push_back(A.at(j, i));
      weight.entries.push_back(Rational(B[i]) * Rational(B[j]));
    }
  }
  const std::optional<ExactMatrix> W = lyapunov_solution(At, weight);
  if (!W) return std::nullopt;
  const auto det = ob::control::exact_determinant_on_integers(W->view(), n);
  if (!det) return std::nullopt;
  Answer out;
  out.numbers(W->nearest_doubles());
  out.verdict(det->det != 0);
  return std::move(out).text();
}

// Each plant's three cases, named "typed_floor/<case><suffix>".
struct Plant {
  const char* suffix;
  const Doubles& A;
  const std::vector<double>& B;
};

const bool kRegistered = [] {
  for (const Plant& plant :
       {Plant{"", kA, kB}, Plant{"_dense", kDense, kDenseB}, Plant{"_decimal", kDecimal, kDecimalB}}) {
    const Doubles* A = &plant.A;
    const std::vector<double>* B = &plant.B;
    const std::string suffix = plant.suffix;
    typed_floor::register_floor("eigenvalues_6x6" + suffix, [A] { return eigenvalues(*A); });
    typed_floor::register_floor("lyapunov_6x6" + suffix,
                                [A] { return lyapunov(*A, typed_floor::identity(6)); });
    typed_floor::register_floor("ctrb_gramian_6x6" + suffix, [A, B] { return gramian(*A, *B); });
  }
  return true;
}();

}  // namespace typed_floor_bench
