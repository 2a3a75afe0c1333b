#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/finite_values.h"
#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "matrix/ackermann.h"
#include "matrix/exact_elimination.h"
#include "matrix/exact_spectrum.h"
#include "matrix/hurwitz_matrix.h"
#include "matrix/linear_solve.h"
#include "matrix/lyapunov.h"
#include "matrix/matrix_exponential.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/rounded_entries.h"
#include "matrix/value_access.h"
#include "numerics/coefficients.h"
#include "numerics/pole_verdicts.h"
#include "numerics/shown_roots.h"
#include "numerics/tf_input_check.h"
#include "procedures/exact_results.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/number_builtins.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// A part as read_state_space returned it made an exact Fraction of the double's own value: a
// matrix or vector entry by entry, a number by itself; None stays None.
PyResult exact_part(const PyValue& x) {
  if (x.is_none()) return x;
  return x.is(rt::Kind::List) ? to_fraction_matrix(x) : rt::builtin_fraction({x});
}

rt::Result<StateSpace> exact_inputs(const StateSpace& read) {
  StateSpace exact;
  OB_TRY(exact.A, exact_part(read.A));
  OB_TRY(exact.B, exact_part(read.B));
  OB_TRY(exact.C, exact_part(read.C));
  OB_TRY(exact.D, exact_part(read.D));
  return exact;
}

rt::Result<StateSpace> read_exact(const PyValue& A_in, const PyValue& B_in, const PyValue& C_in,
                                  const PyValue& D_in) {
  OB_TRY(StateSpace read, read_state_space(A_in, B_in, C_in, D_in));
  return exact_inputs(read);
}

// The eigenvalues of a matrix with its exact characteristic polynomial shown rounded, their
// largest real part, and whether every eigenvalue lies left of the imaginary axis, all read from
// the eigenvalues as shown (is_hurwitz_matrix reads them alike).
struct ShownSpectrum {
  PyValue char_poly;
  PyValue eigenvalues;
  PyValue largest_real;
  PyValue stable;
};

rt::Result<ShownSpectrum> shown_spectrum(const PyValue& M) {
  OB_TRY(Spectrum s, exact_spectrum(M));
  OB_TRY(PyValue poly, rounded_entries(s.char_poly));
  return ShownSpectrum{poly, shown_root_values(s.eigenvalues), float_value(largest_real_part(s.eigenvalues)),
                       PyValue::from_bool(left_of_axis(s.eigenvalues))};
}

// ---- Controllable canonical realisation of a transfer function.

PyResult proc_tf_to_ss(const PyValue& num, const PyValue& den) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {.properness = Properness::Proper}));
  OB_TRY(StateSpace ss, tf_to_ss(tf.num, tf.den));
  OB_TRY(PyValue A, rounded_entries(ss.A));
  OB_TRY(PyValue B, rounded_entries(ss.B));
  OB_TRY(PyValue C, rounded_entries(ss.C));
  OB_TRY(PyValue D, rounded_entries(ss.D));
  return refuse_out_of_range(output_dict({{"A", A}, {"B", B}, {"C", C}, {"D", D}}));
}

// ---- Transfer function of a state-space model, in exact fractions.

PyResult proc_ss_to_tf(const PyValue& A_in, const PyValue& B_in, const PyValue& C_in, const PyValue& D_in) {
  OB_TRY(StateSpace exact, read_exact(A_in, B_in, C_in, D_in));
  OB_TRY(TransferFunction tf, ss_to_tf(exact));
  OB_TRY(PyValue num, rounded_entries(tf.num));
  OB_TRY(PyValue den, rounded_entries(tf.den));
  return refuse_out_of_range(output_dict({{"num", num}, {"den", den}}));
}

// ---- DC gain D - C A^-1 B, solved exactly.

constexpr std::string_view kSingularA = "A is singular (an eigenvalue at 0): the DC gain is infinite";

// x with A x = B in Fractions. The solver's only Value error here is its singular pivot, which
// for this equation means an eigenvalue at 0.
PyResult exact_equilibrium(const PyValue& A, const PyValue& B) {
  PyResult x = [&]() -> PyResult {
    OB_TRY(PyValue qA, to_fraction_matrix(A));
    OB_TRY(PyValue qB, to_fraction_matrix(B));
    return matrix_solve(qA, qB, PyValue::from_bool(true));
  }();
  if (!x.ok() && x.error().kind == rt::ErrorKind::Value) return rt::PyError::value(std::string(kSingularA));
  return x;
}

PyResult proc_ss_dc_gain(const PyValue& A_in, const PyValue& B_in, const PyValue& C_in, const PyValue& D_in) {
  OB_TRY(StateSpace read, read_state_space(A_in, B_in, C_in, D_in));
  OB_TRY(PyValue x, exact_equilibrium(read.A, read.B));
  OB_TRY(PyValue d, rt::builtin_fraction({read.D}));
  OB_TRY(PyValue c, to_fraction_matrix(read.C));
  OB_TRY(PyValue cx, vec_dot(c, x));
  OB_TRY(PyValue g, eval(d - cx));
  return rounded_once(output_dict({{"dc_gain", g}}));
}

// ---- State-transition matrix and state response, by the certified matrix exponential.

constexpr std::string_view kExponentLimit =
    "|A| t is too large for an accurate matrix exponential here (limit 40)";

// A read as a list of rows of floats, entry by entry.
SquareMatrix square_matrix(const PyValue& A) {
  SquareMatrix M;
  M.n = A.as_list().size();
  for (const PyValue& row : A.as_list()) {
    const std::vector<double> entries = doubles_of(row);
    M.entries.insert(M.entries.end(), entries.begin(), entries.end());
  }
  return M;
}

// The rows of an n x n list of doubles given row by row.
PyValue rows_of(const std::vector<double>& entries, std::size_t n) {
  ValueList rows;
  for (std::size_t i = 0; i < n; ++i) {
    const auto row = entries.begin() + static_cast<std::ptrdiff_t>(i * n);
    rows.push_back(float_list(std::vector<double>(row, row + static_cast<std::ptrdiff_t>(n))));
  }
  return rt::make_list(std::move(rows));
}

PyResult proc_state_transition(const PyValue& A_in, const PyValue& t_in) {
  OB_TRY(StateSpace read, read_state_space(A_in, PyValue::none(), PyValue::none(), PyValue::none()));
  const PyValue& A = read.A;
  OB_TRY(PyValue t, check_finite(t_in, "t"));
  OB_TRY(PyValue norm, matrix_norm_inf(A));
  OB_CHECK(require(norm * abs(t) <= 40, kExponentLimit));
  const SquareMatrix M = square_matrix(A);
  OB_TRY(std::vector<double> Phi, shown_transition_matrix(M, t.as_float()));
  return refuse_out_of_range(output_dict({{"Phi", rows_of(Phi, M.n)}}));
}

PyResult proc_ss_response(const PyValue& A_in, const PyValue& B_in, const PyValue& x0_in, const PyValue& u_in,
                          const PyValue& t_in) {
  OB_TRY(StateSpace read, read_state_space(A_in, B_in, PyValue::none(), PyValue::none()));
  OB_TRY(std::int64_t n, length(read.A));
  OB_TRY(PyValue x0, read_number_list(x0_in, "x0", n, n));
  OB_TRY(PyValue u, check_finite(u_in, "u"));
  OB_TRY(PyValue t, check_nonnegative(t_in, "t"));
  OB_TRY(PyValue norm, matrix_norm_inf(read.A));
  OB_CHECK(require(norm * t <= 40, kExponentLimit));
  OB_TRY(std::vector<double> x, shown_state_response(square_matrix(read.A), doubles_of(read.B),
                                                     doubles_of(x0), u.as_float(), t.as_float()));
  // From rest, x = t phi1(A t) B u, and phi1(A t) is invertible for a rational A t (its
  // eigenvalues are algebraic, never 2 pi k j): a forced response of zeros underflowed.
  const bool forced_from_rest =
      !coef_has_nonzero(x0) && !is_zero(t) && !is_zero(u) && coef_has_nonzero(read.B);
  if (forced_from_rest) OB_CHECK(require(coef_has_nonzero(float_list(x)), kOutOfRangeMessage));
  return refuse_out_of_range(output_dict({{"x", float_list(x)}}));
}

// ---- Eigenvalues of a state matrix.

PyResult proc_ss_eigenvalues(const PyValue& A_in) {
  OB_TRY(StateSpace read, read_state_space(A_in, PyValue::none(), PyValue::none(), PyValue::none()));
  OB_TRY(ShownSpectrum s, shown_spectrum(read.A));
  return refuse_out_of_range(output_dict({{"eigenvalues", s.eigenvalues},
                                          {"char_poly", s.char_poly},
                                          {"max_real_part", s.largest_real},
                                          {"stable", s.stable}}));
}

// ---- Controllability and observability matrices and their exact rank.

// The rank test of an exact n x n matrix W: W shown rounded, its rank, whether the rank is n,
// and its determinant.
PyResult rank_test(const PyValue& W, std::int64_t n, std::string_view matrix_name,
                   std::string_view verdict_name, std::string_view det_name) {
  OB_TRY(PyValue rank, matrix_rank(W));
  OB_TRY(PyValue det, matrix_det(W));
  OB_TRY(PyValue shown, rounded_entries(W));
  OB_TRY(PyValue det_shown, rounded_entries(det));
  const PyValue full = PyValue::from_bool(rt::value_eq(rank, int_value(n)));
  return refuse_out_of_range(
      output_dict({{matrix_name, shown}, {"rank", rank}, {verdict_name, full}, {det_name, det_shown}}));
}

PyResult proc_controllability(const PyValue& A_in, const PyValue& B_in) {
  OB_TRY(StateSpace exact, read_exact(A_in, B_in, PyValue::none(), PyValue::none()));
  OB_TRY(std::int64_t n, length(exact.A));
  OB_TRY(PyValue Wc, ctrb_matrix(exact.A, exact.B));
  return rank_test(Wc, n, "Wc", "controllable", "det_Wc");
}

// The rows C, C A, ..., C A^(n-1) are the columns C, A^T C, ... of the controllability matrix
// of (A^T, C).
PyResult proc_observability(const PyValue& A_in, const PyValue& C_in) {
  OB_TRY(StateSpace exact, read_exact(A_in, PyValue::none(), C_in, PyValue::none()));
  OB_TRY(std::int64_t n, length(exact.A));
  OB_TRY(PyValue At, mat_transpose(exact.A));
  OB_TRY(PyValue columns, ctrb_matrix(At, exact.C));
  OB_TRY(PyValue Wo, mat_transpose(columns));
  return rank_test(Wo, n, "Wo", "observable", "det_Wo");
}

// ---- Controllability and observability Gramians, solved exactly.

constexpr std::string_view kUnstableForGramian = "A must be stable for the infinite-horizon Gramian";

// v v^T, entry [i][j] = v[i] * v[j].
PyResult outer_square(const PyValue& v, std::int64_t n) {
  return matrix_over(n, n, [&](std::int64_t i, std::int64_t j) -> PyResult {
    OB_TRY(PyValue vi, item(v, i));
    OB_TRY(PyValue vj, item(v, j));
    return eval(vi * vj);
  });
}

enum class GramianOf { Controllability, Observability };

// The Gramian W of a stable A and its vector v (B or C) from M^T W + W M + v v^T = 0 in
// Fractions: M = A^T gives A Wc + Wc A^T + B B^T = 0, M = A gives A^T Wo + Wo A + C^T C = 0.
PyResult gramian(const StateSpace& read, GramianOf kind, std::string_view matrix_name,
                 std::string_view verdict_name) {
  OB_TRY(StateSpace exact, exact_inputs(read));
  OB_TRY(PyValue stable, is_hurwitz_matrix(exact.A));
  OB_CHECK(require(stable, kUnstableForGramian));
  OB_TRY(std::int64_t n, length(exact.A));
  const bool controllability = kind == GramianOf::Controllability;
  OB_TRY(PyValue M, controllability ? mat_transpose(exact.A) : PyResult(exact.A));
  OB_TRY(PyValue weight, outer_square(controllability ? exact.B : exact.C, n));
  OB_TRY(PyValue W, exact_lyapunov_solution(M, weight, LyapunovForm::Continuous));
  OB_TRY(PyValue det, matrix_det(W));
  OB_TRY(PyValue shown, rounded_entries(W));
  return refuse_out_of_range(
      output_dict({{matrix_name, shown}, {verdict_name, PyValue::from_bool(!is_zero(det))}}));
}

PyResult proc_ctrb_gramian(const PyValue& A_in, const PyValue& B_in) {
  OB_TRY(StateSpace read, read_state_space(A_in, B_in, PyValue::none(), PyValue::none()));
  return gramian(read, GramianOf::Controllability, "Wc", "controllable");
}

PyResult proc_obsv_gramian(const PyValue& A_in, const PyValue& C_in) {
  OB_TRY(StateSpace read, read_state_space(A_in, PyValue::none(), C_in, PyValue::none()));
  return gramian(read, GramianOf::Observability, "Wo", "observable");
}

// ---- Closed-loop poles under state feedback u = -K x.

PyResult proc_state_feedback_poles(const PyValue& A_in, const PyValue& B_in, const PyValue& K_in) {
  OB_TRY(StateSpace read, read_state_space(A_in, B_in, PyValue::none(), PyValue::none()));
  OB_TRY(std::int64_t n, length(read.A));
  OB_TRY(PyValue K, read_number_list(K_in, "K", n, n));
  OB_TRY(StateSpace exact, exact_inputs(read));
  OB_TRY(PyValue exact_K, to_fraction_matrix(K));
  OB_TRY(PyValue closed_loop, closed_loop_matrix(exact.A, exact.B, exact_K));
  OB_TRY(ShownSpectrum s, shown_spectrum(closed_loop));
  return refuse_out_of_range(
      output_dict({{"char_poly", s.char_poly}, {"poles", s.eigenvalues}, {"stable", s.stable}}));
}

// ---- Pole placement by Ackermann's formula: state feedback, observer and deadbeat gains.

// The exact gain placing the roots of alpha for the pair (A, B), shown rounded under `name`.
PyResult placed_gain(std::string_view name, const PyValue& A, const PyValue& B, const PyValue& alpha) {
  OB_TRY(PyValue gain, place_poles_ackermann(A, B, alpha));
  OB_TRY(PyValue shown, rounded_entries(gain));
  return refuse_out_of_range(output_dict({{name, shown}}));
}

PyResult proc_ackermann(const PyValue& A_in, const PyValue& B_in, const PyValue& alpha_in) {
  OB_TRY(StateSpace read, read_state_space(A_in, B_in, PyValue::none(), PyValue::none()));
  OB_TRY(PyValue alpha, read_number_list(alpha_in, "alpha", 2, 7));
  return placed_gain("K", read.A, read.B, alpha);
}

// L^T is the state-feedback gain of the dual pair (A^T, C^T).
PyResult proc_observer_gain(const PyValue& A_in, const PyValue& C_in, const PyValue& alpha_in) {
  OB_TRY(StateSpace read, read_state_space(A_in, PyValue::none(), C_in, PyValue::none()));
  OB_TRY(PyValue alpha, read_number_list(alpha_in, "alpha", 2, 7));
  OB_TRY(PyValue At, mat_transpose(read.A));
  return placed_gain("L", At, read.C, alpha);
}

// Every pole at z = 0: alpha(z) = z^n, written [1.0] + [0.0] * n.
PyResult proc_deadbeat_gain(const PyValue& A_in, const PyValue& B_in) {
  OB_TRY(StateSpace read, read_state_space(A_in, B_in, PyValue::none(), PyValue::none()));
  OB_TRY(std::int64_t n, length(read.A));
  OB_TRY(PyValue alpha, eval(rt::make_list({float_value(1.0)}) + rt::make_list({float_value(0.0)}) * n));
  return placed_gain("K", read.A, read.B, alpha);
}

}  // namespace

// The bodies of the topic State space.
std::span<const BodyEntry> state_space_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_ackermann", with_inputs<proc_ackermann>},
      {"ctrl_controllability", with_inputs<proc_controllability>},
      {"ctrl_ctrb_gramian", with_inputs<proc_ctrb_gramian>},
      {"ctrl_deadbeat_gain", with_inputs<proc_deadbeat_gain>},
      {"ctrl_observability", with_inputs<proc_observability>},
      {"ctrl_observer_gain", with_inputs<proc_observer_gain>},
      {"ctrl_obsv_gramian", with_inputs<proc_obsv_gramian>},
      {"ctrl_ss_dc_gain", with_inputs<proc_ss_dc_gain>},
      {"ctrl_ss_eigenvalues", with_inputs<proc_ss_eigenvalues>},
      {"ctrl_ss_response", with_inputs<proc_ss_response>},
      {"ctrl_ss_to_tf", with_inputs<proc_ss_to_tf>},
      {"ctrl_state_feedback_poles", with_inputs<proc_state_feedback_poles>},
      {"ctrl_state_transition", with_inputs<proc_state_transition>},
      {"ctrl_tf_to_ss", with_inputs<proc_tf_to_ss>},
  };
  return kBodies;
}

}  // namespace ob::control
