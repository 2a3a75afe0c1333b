#include <utility>

#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "matrix/exact_elimination.h"
#include "matrix/lyapunov.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/value_access.h"
#include "numerics/coefficients.h"
#include "numerics/time_response.h"
#include "procedures/bounded_roots.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/number_builtins.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;
using rt::PyResult;
using rt::PyValue;
using rt::ValueList;

// ---- Lyapunov equations, continuous and discrete.

enum class LyapunovEquation { Continuous, Discrete };

// The coefficients of A's characteristic polynomial as floats, from its exact value.
PyResult characteristic_coefficients(const PyValue& A) {
  OB_TRY(PyValue exact, to_fraction_matrix(A));
  OB_TRY(PyValue pair, char_poly(exact));
  return to_float_nested(pair.as_tuple()[0]);
}

// max(complex(z).real for z in roots).
PyResult largest_real_part(const PyValue& roots) {
  ValueList real_parts;
  for (const PyValue& z : roots.as_list()) {
    OB_TRY(PyValue point, rt::builtin_complex({z}));
    OB_TRY(PyValue re, eval(real(point)));
    real_parts.push_back(std::move(re));
  }
  return max_of(std::move(real_parts));
}

// Every eigenvalue left of the imaginary axis, or inside the unit circle, strictly.
rt::Status require_stable_matrix(const PyValue& A, LyapunovEquation equation) {
  OB_TRY(PyValue coefficients, characteristic_coefficients(A));
  if (equation == LyapunovEquation::Continuous) {
    OB_TRY(PyValue eigenvalues, bounded_roots(coefficients));
    OB_TRY(PyValue largest, largest_real_part(eigenvalues));
    return require(largest < 0, "A must be stable (every eigenvalue in the left half plane)");
  }
  OB_TRY(PyValue largest, largest_root_magnitude(coefficients));
  return require(largest < 1, "A must be stable (every eigenvalue inside the unit circle)");
}

PyResult lyapunov(const PyValue& A_input, const PyValue& Q_input, LyapunovEquation equation) {
  const PyValue none;
  OB_TRY(PyValue read, read_state_space(A_input, none, none, none));
  const PyValue A = read.as_list()[0];
  OB_TRY(PyValue Q, read_matrix(Q_input, "Q", 6));
  OB_CHECK(require(A.as_list().size() == Q.as_list().size(), "Q must be n x n"));
  OB_CHECK(check_symmetric(Q, "Q"));
  OB_CHECK(require_stable_matrix(A, equation));
  OB_TRY(PyValue Af, to_fraction_matrix(A));
  OB_TRY(PyValue Qf, to_fraction_matrix(Q));
  const PyValue exact = PyValue::from_bool(true);
  OB_TRY(PyValue P, equation == LyapunovEquation::Continuous ? solve_lyapunov(Af, Qf, exact)
                                                             : solve_discrete_lyapunov(Af, Qf, exact));
  OB_TRY(PyValue P_float, to_float_nested(P));
  OB_TRY(PyValue shown, tidy_result(P_float));
  OB_TRY(PyValue definite, is_positive_definite(P));
  return output_dict({{"P", shown}, {"positive_definite", definite}});
}

// Entries so large that the characteristic polynomial or P leaves the float range are refused.
PyResult proc_lyapunov(const PyValue& A, const PyValue& Q) {
  return refuse_out_of_range(lyapunov(A, Q, LyapunovEquation::Continuous));
}

PyResult proc_discrete_lyapunov(const PyValue& A, const PyValue& Q) {
  return refuse_out_of_range(lyapunov(A, Q, LyapunovEquation::Discrete));
}

// ---- Poles and stability of a characteristic polynomial.

PyResult proc_pole_stability(const PyValue& den) {
  OB_TRY(PyValue read, read_number_list(den, "den", 2, 10));
  OB_TRY(PyValue q, coef_trim(read));
  OB_CHECK(require(2 <= length_of(q.as_list()), "the polynomial needs degree 1 or more"));
  OB_TRY(PyValue poles, bounded_roots(q));
  OB_TRY(PyValue largest, largest_real_part(poles));
  OB_TRY(PyValue max_real_part, round12(largest));
  OB_TRY(PyValue stability, classify_stability(poles));
  return output_dict({{"poles", poles}, {"max_real_part", max_real_part}, {"stability", stability}});
}

}  // namespace

// The bodies of the topic Stability.
std::span<const BodyEntry> stability_bodies() {
  static constexpr BodyEntry kBodies[] = {
      // Lyapunov equations, continuous and discrete.
      {"ctrl_discrete_lyapunov", with_inputs<proc_discrete_lyapunov>},
      {"ctrl_lyapunov", with_inputs<proc_lyapunov>},
      // Poles and stability of a characteristic polynomial.
      {"ctrl_pole_stability", with_inputs<proc_pole_stability>},
  };
  return kBodies;
}

}  // namespace ob::control
