#include <complex>
#include <optional>
#include <utility>
#include <vector>

#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "matrix/matrix_exponential.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "numerics/coefficients.h"
#include "numerics/modal_hold.h"
#include "numerics/scaled_roots.h"
#include "numerics/substitution_discretization.h"
#include "numerics/tf_input_check.h"
#include "procedures/bounded_roots.h"
#include "procedures/procedure_results.h"
#include "procedures/steady_state_gain.h"
#include "procedures/topic_bodies.h"
#include "runtime/iteration_builtins.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;

// ---- Pole mapping between s and z, the hold equivalent of a first-order plant, and the Tustin
// ---- discretizations, plain and prewarped.

PyResult proc_zoh_first_order(const PyValue& K_in, const PyValue& tau_in, const PyValue& T_in) {
  OB_TRY(PyValue K, check_finite(K_in, "K"));
  OB_TRY(PyValue tau, check_positive(tau_in, "tau"));
  OB_TRY(PyValue T, check_positive(T_in, "T"));
  OB_TRY(PyValue a, eval(exp(-T / tau)));
  // b = K (1 - a) through expm1, so that b keeps its precision however small T/tau is.
  OB_TRY(PyValue b, eval(-K * expm1(-T / tau)));
  return tidy_result(output_dict({{"b", b}, {"a", a}}));
}

PyResult z_to_s_pole(const PyValue& z_re_in, const PyValue& z_im_in, const PyValue& T_in) {
  OB_TRY(PyValue z_re, check_finite(z_re_in, "z_re"));
  OB_TRY(PyValue z_im, check_nonnegative(z_im_in, "z_im"));
  OB_TRY(PyValue T, check_positive(T_in, "T"));
  OB_CHECK(require(0 < z_im || 0 < z_re,
                   "a pole on the negative real axis (or at 0) has no unique continuous equivalent"));
  OB_TRY(PyValue s_re, eval(log(hypot(z_re, z_im)) / T));
  OB_TRY(PyValue s_im, eval(atan2(z_im, z_re) / T));
  OB_TRY(PyValue wn, eval(hypot(s_re, s_im)));
  // z = 1 (an integrator) maps to s = 0, where -Re(s)/|s| has no value.
  OB_CHECK(require(wn.as_float() != 0.0, "the pole maps to s = 0, where the damping ratio is undefined"));
  OB_TRY(PyValue zeta, eval(-s_re / wn));
  return tidy_result(output_dict({{"s_re", s_re}, {"s_im", s_im}, {"wn", wn}, {"zeta", zeta}}));
}

PyResult proc_z_to_s_pole(const PyValue& z_re, const PyValue& z_im, const PyValue& T) {
  return refuse_out_of_range(z_to_s_pole(z_re, z_im, T));
}

PyResult s_to_z_pole(const PyValue& s_re_in, const PyValue& s_im_in, const PyValue& T_in) {
  OB_TRY(PyValue s_re, check_finite(s_re_in, "s_re"));
  OB_TRY(PyValue s_im, check_nonnegative(s_im_in, "s_im"));
  OB_TRY(PyValue T, check_positive(T_in, "T"));
  OB_CHECK(require(s_im * T < const_pi(),
                   "the pole's frequency is above the Nyquist limit (s_im T must be below pi)"));
  OB_TRY(PyValue m, eval(exp(s_re * T)));
  OB_TRY(PyValue theta, eval(s_im * T));
  OB_TRY(PyValue z_re, eval(m * cos(theta)));
  OB_TRY(PyValue z_im, eval(m * sin(theta)));
  return tidy_result(output_dict({{"z_re", z_re}, {"z_im", z_im}, {"z_mag", m}, {"z_angle", theta}}));
}

PyResult proc_s_to_z_pole(const PyValue& s_re, const PyValue& s_im, const PyValue& T) {
  return refuse_out_of_range(s_to_z_pole(s_re, s_im, T));
}

// numz and denz of N and D under s = c (z - 1)/r(z), multiplied through by r(z)^n: r = z + 1
// for Tustin, 1 for the forward and z for the backward difference.
PyResult discretization_by_substitution(const PyValue& num, const PyValue& den, const PyValue& c,
                                        const PyValue& r) {
  const auto n = static_cast<std::int64_t>(den.as_list().size()) - 1;
  OB_TRY(PyValue minus_one, rt::value_neg(float_value(1.0)));
  const PyValue A = rt::make_list({float_value(1.0), minus_one});
  OB_TRY(PyValue numz, bilinear_substitution(num, n, c, A, r));
  OB_TRY(PyValue denz, bilinear_substitution(den, n, c, A, r));
  return discretize_by_substitution(numz, denz);
}

PyResult bilinear_discretization(const PyValue& num, const PyValue& den, const PyValue& c) {
  return discretization_by_substitution(num, den, c, rt::make_list({float_value(1.0), float_value(1.0)}));
}

PyResult proc_tustin(const PyValue& num, const PyValue& den, const PyValue& T) {
  OB_TRY(DiscretizationInputs read, read_discretization_inputs(num, den, T));
  OB_TRY(PyValue c, eval(2.0 / read.T));
  return refuse_out_of_range(bilinear_discretization(read.num, read.den, c));
}

PyResult proc_tustin_prewarp(const PyValue& num, const PyValue& den, const PyValue& T, const PyValue& w_in) {
  OB_TRY(DiscretizationInputs read, read_discretization_inputs(num, den, T));
  OB_TRY(PyValue w, check_positive(w_in, "w"));
  OB_CHECK(require(w * read.T < const_pi(),
                   "the prewarping frequency must be below the Nyquist frequency (w T < pi)"));
  OB_TRY(PyValue tangent, eval(tan(w * read.T / 2)));
  // w T underflowing to 0.0 leaves no tangent to divide by.
  if (is_zero(tangent)) return out_of_range_refusal();
  OB_TRY(PyValue c, eval(w / tangent));
  return refuse_out_of_range(bilinear_discretization(read.num, read.den, c));
}

// ---- DC gain of G(z), Euler discretizations, discrete PID, discrete step response, zero- and
// ---- first-order hold.

PyResult proc_discrete_dc_gain(const PyValue& num, const PyValue& den, const PyValue& A) {
  return dc_gain_and_final_value(num, den, A, DcPoint::Discrete);
}

// s = (1/T) (z - 1)/r(z).
PyResult euler_discretization(const PyValue& num, const PyValue& den, const PyValue& T, const PyValue& r) {
  OB_TRY(DiscretizationInputs read, read_discretization_inputs(num, den, T));
  OB_TRY(PyValue g, eval(1.0 / read.T));
  return discretization_by_substitution(read.num, read.den, g, r);
}

PyResult proc_forward_euler(const PyValue& num, const PyValue& den, const PyValue& T) {
  return refuse_out_of_range(euler_discretization(num, den, T, rt::make_list({float_value(1.0)})));
}

PyResult proc_backward_euler(const PyValue& num, const PyValue& den, const PyValue& T) {
  return refuse_out_of_range(
      euler_discretization(num, den, T, rt::make_list({float_value(1.0), float_value(0.0)})));
}

PyResult proc_discrete_pid(const PyValue& Kp_in, const PyValue& Ki_in, const PyValue& Kd_in,
                           const PyValue& T_in) {
  OB_TRY(PyValue Kp, check_finite(Kp_in, "Kp"));
  OB_TRY(PyValue Ki, check_nonnegative(Ki_in, "Ki"));
  OB_TRY(PyValue Kd, check_nonnegative(Kd_in, "Kd"));
  OB_TRY(PyValue T, check_positive(T_in, "T"));
  OB_TRY(PyValue q0, eval(Kp + Ki * T + Kd / T));
  OB_TRY(PyValue q1, eval(-Kp - 2 * Kd / T));
  OB_TRY(PyValue q2, eval(Kd / T));
  return refuse_out_of_range(tidy_result(output_dict({{"q0", q0}, {"q1", q1}, {"q2", q2}})));
}

// y[j] = (b_0 + ... + b_min(j,n)) A - (a_1 y[j-1] + ... + a_min(j,n) y[j-min(j,n)]), each sum in
// increasing i, the inputs' part first.
PyResult step_samples(const ValueList& a, const ValueList& b, const PyValue& A, std::int64_t k) {
  const auto n = static_cast<std::int64_t>(a.size()) - 1;
  ValueList y;
  y.reserve(static_cast<std::size_t>(k) + 1);
  for (std::int64_t j = 0; j <= k; ++j) {
    PyValue acc = float_value(0.0);
    for (std::int64_t i = 0; i <= n && i <= j; ++i) {
      OB_TRY(acc, eval(acc + b[static_cast<std::size_t>(i)] * A));
    }
    for (std::int64_t i = 1; i <= n && i <= j; ++i) {
      OB_TRY(acc, eval(acc - a[static_cast<std::size_t>(i)] * y[static_cast<std::size_t>(j - i)]));
    }
    y.push_back(std::move(acc));
  }
  return y.back();
}

PyResult proc_discrete_step(const PyValue& numz, const PyValue& denz, const PyValue& k, const PyValue& A_in) {
  OB_TRY(TransferFunction tf, check_transfer_function(numz, denz, {.properness = Properness::Proper}));
  const PyValue& num = tf.num;
  const PyValue& den = tf.den;
  OB_TRY(PyValue sample, eval(to_int(k)));
  OB_CHECK(require(0 <= sample && sample <= 500, "k must be between 0 and 500"));
  OB_TRY(PyValue A, check_finite(A_in, "A"));
  const PyValue lead = den.as_list()[0];
  OB_TRY(PyValue a, coef_divide(den, lead));
  OB_TRY(PyValue b_raw, coef_divide(num, lead));
  OB_TRY(PyValue b, coef_pad_left(b_raw, static_cast<std::int64_t>(a.as_list().size())));
  OB_TRY(PyValue y, step_samples(a.as_list(), b.as_list(), A, sample.as_int()));
  return refuse_out_of_range(tidy_result(output_dict({{"y", y}})));
}

// The hold equivalents need e^(A T) of a moderate exponent: the largest pole magnitude times T
// must be at most 20. The poles, untidied: those found for that test, or where they lie far from
// 1 rad/s those of the search on a copy scaled near 1 (so that a plant and its frequency-scaled
// copies meet the same search, whose tolerances have a floor of 1), unless that search breaks
// down.
PyResult poles_of_moderate_size(const PyValue& den, const PyValue& T) {
  OB_TRY(RootsAndLargestMagnitude found, raw_roots_and_largest_magnitude(den));
  OB_CHECK(require(found.largest_magnitude * T <= 20, "|pole| T is too large (limit 20)"));
  const rt::Result<std::optional<PyValue>> scaled = roots_of_scaled_copy(den);
  if (scaled.ok() && scaled.value()) return *scaled.value();
  return found.raw_roots;
}

std::vector<double> doubles_of(const PyValue& list) {
  std::vector<double> out;
  for (const PyValue& x : list.as_list()) out.push_back(x.as_float());
  return out;
}

// The hold equivalent formed from the poles, normalised as every discretization is, where the
// recursion over e^(A T) would lose the small coefficients; nothing where that recursion is as
// accurate.
rt::Result<std::optional<PyValue>> modal_discretization(const DiscretizationInputs& read,
                                                        const PyValue& poles, Hold hold) {
  std::vector<std::complex<double>> p;
  for (const PyValue& pole : poles.as_list()) {
    p.emplace_back(pole.is(Kind::Complex) ? std::complex<double>(pole.real(), pole.imag()) : pole.as_float());
  }
  const std::optional<HoldPolynomials> modal =
      modal_hold(doubles_of(read.num), doubles_of(read.den), p, read.T.as_float(), hold);
  if (!modal) return std::optional<PyValue>();
  OB_TRY(PyValue answer, discretize_by_substitution(float_list(modal->numz), float_list(modal->denz)));
  return std::optional<PyValue>(std::move(answer));
}

// The transfer function of a discrete model, normalised as every discretization is.
PyResult discrete_transfer_function(const StateSpace& model) {
  OB_TRY(TransferFunction tf, ss_to_tf(model));
  return discretize_by_substitution(tf.num, tf.den);
}

PyResult zero_order_hold(const PyValue& num, const PyValue& den, const PyValue& T) {
  OB_TRY(DiscretizationInputs read, read_discretization_inputs(num, den, T));
  OB_TRY(PyValue poles, poles_of_moderate_size(read.den, read.T));
  OB_TRY(std::optional<PyValue> modal, modal_discretization(read, poles, Hold::kZeroOrder));
  if (modal) return *modal;
  OB_TRY(StateSpace hold, c2d_zoh_core(read.num, read.den, read.T));
  return discrete_transfer_function(hold);
}

PyResult proc_c2d_zoh(const PyValue& num, const PyValue& den, const PyValue& T) {
  return refuse_out_of_range(zero_order_hold(num, den, T));
}

// [[A T, B T, 0], [0, 0, 1], [0, 0, 0]]: its exponential holds Phi = e^(A T) and the two input
// integrals of the triangle hold.
PyResult triangle_hold_matrix(const ValueList& A, const ValueList& B, const PyValue& T) {
  const std::size_t n = A.size();
  ValueList M;
  for (std::size_t i = 0; i < n + 2; ++i) M.push_back(rt::make_list(ValueList(n + 2, float_value(0.0))));
  for (std::size_t i = 0; i < n; ++i) {
    ValueList& row = M[i].as_list();
    for (std::size_t j = 0; j < n; ++j) {
      OB_TRY(row[j], eval(A[i].as_list()[j] * T));
    }
    OB_TRY(row[n], eval(B[i] * T));
  }
  M[n].as_list()[n + 1] = float_value(1.0);
  return rt::make_list(std::move(M));
}

PyResult first_order_hold(const PyValue& num, const PyValue& den, const PyValue& T) {
  OB_TRY(DiscretizationInputs read, read_discretization_inputs(num, den, T));
  OB_TRY(PyValue poles, poles_of_moderate_size(read.den, read.T));
  OB_TRY(std::optional<PyValue> modal, modal_discretization(read, poles, Hold::kFirstOrder));
  if (modal) return *modal;
  OB_TRY(StateSpace model, tf_to_ss(read.num, read.den));
  const ValueList& A = model.A.as_list();
  const PyValue& C = model.C;
  const PyValue& D = model.D;
  const std::size_t n = A.size();
  OB_TRY(PyValue M, triangle_hold_matrix(A, model.B.as_list(), read.T));
  OB_TRY(PyValue E, matrix_exp(M));
  ValueList phi, gamma1, gamma2;
  for (std::size_t i = 0; i < n; ++i) {
    const ValueList& row = E.as_list()[i].as_list();
    phi.push_back(rt::make_list(ValueList(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(n))));
    gamma1.push_back(row[n]);
    gamma2.push_back(row[n + 1]);
  }
  const PyValue Phi = rt::make_list(std::move(phi));
  OB_TRY(PyValue phi_gamma2, mat_vec_mul(Phi, rt::make_list(gamma2)));
  ValueList bd;
  for (std::size_t i = 0; i < n; ++i) {
    OB_TRY(PyValue entry, eval(gamma1[i] - gamma2[i] + phi_gamma2.as_list()[i]));
    bd.push_back(std::move(entry));
  }
  OB_TRY(PyValue s, vec_dot(C, rt::make_list(std::move(gamma2))));
  OB_TRY(PyValue Dd, eval(D + s));
  return discrete_transfer_function({Phi, rt::make_list(std::move(bd)), C, Dd});
}

PyResult proc_c2d_foh(const PyValue& num, const PyValue& den, const PyValue& T) {
  return refuse_out_of_range(first_order_hold(num, den, T));
}

}  // namespace

// The bodies of the topic Discretization.
std::span<const BodyEntry> discretization_bodies() {
  static constexpr BodyEntry kBodies[] = {
      // Pole mapping, the hold equivalent of a first-order plant and the Tustin discretizations.
      {"ctrl_zoh_first_order", with_inputs<proc_zoh_first_order>},
      {"ctrl_z_to_s_pole", with_inputs<proc_z_to_s_pole>},
      {"ctrl_s_to_z_pole", with_inputs<proc_s_to_z_pole>},
      {"ctrl_tustin", with_inputs<proc_tustin>},
      {"ctrl_tustin_prewarp", with_inputs<proc_tustin_prewarp>},
      // DC gain of G(z), Euler discretizations, discrete PID, discrete step response, zero- and
      // first-order hold.
      {"ctrl_discrete_dc_gain", with_inputs<proc_discrete_dc_gain>},
      {"ctrl_forward_euler", with_inputs<proc_forward_euler>},
      {"ctrl_backward_euler", with_inputs<proc_backward_euler>},
      {"ctrl_discrete_pid", with_inputs<proc_discrete_pid>},
      {"ctrl_discrete_step", with_inputs<proc_discrete_step>},
      {"ctrl_c2d_zoh", with_inputs<proc_c2d_zoh>},
      {"ctrl_c2d_foh", with_inputs<proc_c2d_foh>},
  };
  return kBodies;
}

}  // namespace ob::control
