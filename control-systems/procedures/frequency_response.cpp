#include <utility>

#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "framework/tf_input_check.h"
#include "matrix/lyapunov.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/value_access.h"
#include "numerics/routh.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/compare.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;
using rt::PyResult;
using rt::PyValue;
using rt::ValueList;

// ---- H2 norm from the observability Gramian, in exact fractions.

PyResult h2_norm(const PyValue& num_input, const PyValue& den_input) {
  OB_TRY(PyValue tf, check_transfer_function(num_input, den_input, true, true, 9));
  const PyValue& num = tf.as_tuple()[0];
  const PyValue& den = tf.as_tuple()[1];
  OB_TRY(PyValue stable, routh_stable(den));
  OB_CHECK(require(stable, "the system must be stable"));
  OB_TRY(PyValue realisation, tf_to_ss(num, den));
  const ValueList& ss = realisation.as_tuple();
  OB_TRY(PyValue Af, to_fraction_matrix(ss[0]));
  OB_TRY(PyValue Bf, to_fraction_matrix(ss[1]));
  OB_TRY(PyValue Cf, to_fraction_matrix(ss[2]));
  OB_TRY(std::int64_t n, length(Af));
  const ValueList& C = Cf.as_list();
  OB_TRY(PyValue Q, matrix_over(n, n, [&](std::int64_t i, std::int64_t j) {
           return eval(C[static_cast<std::size_t>(i)] * C[static_cast<std::size_t>(j)]);
         }));
  OB_TRY(PyValue Wo, solve_lyapunov(Af, Q, PyValue::from_bool(true)));
  const ValueList& B = Bf.as_list();
  ValueList terms;
  for (std::size_t i = 0; i < B.size(); ++i) {
    for (std::size_t j = 0; j < B.size(); ++j) {
      OB_TRY(PyValue w, entry(Wo, static_cast<std::int64_t>(i), static_cast<std::int64_t>(j)));
      OB_TRY(PyValue term, eval(B[i] * w * B[j]));
      terms.push_back(std::move(term));
    }
  }
  OB_TRY(PyValue s, sum_of(std::move(terms)));
  OB_TRY(PyValue h2, eval(sqrt(to_float(s))));
  OB_TRY(PyValue h2_squared, eval(to_float(s)));
  return tidy_result(output_dict({{"h2", h2}, {"h2_squared", h2_squared}}));
}

// Coefficients spanning more than the float range make the realisation or the norm overflow.
PyResult proc_h2_norm(const PyValue& num, const PyValue& den) {
  return refuse_out_of_range(h2_norm(num, den));
}

// ---- Second-order frequency response, resonant peak and bandwidth.

PyResult proc_second_order_freq(const PyValue& zeta_input, const PyValue& wn_input, const PyValue& w_input) {
  OB_TRY(PyValue zeta, check_nonnegative(zeta_input, "zeta"));
  OB_TRY(PyValue wn, check_positive(wn_input, "wn"));
  OB_TRY(PyValue w, check_positive(w_input, "w"));
  OB_TRY(PyValue re, eval(wn * wn - w * w));
  OB_TRY(PyValue im, eval(2 * zeta * wn * w));
  const PyValue zero = int_value(0);
  OB_CHECK(require(!rt::value_eq(re, zero) || !rt::value_eq(im, zero),
                   "the frequency is at an undamped resonance"));
  OB_TRY(PyValue magnitude, eval(wn * wn / hypot(re, im)));
  OB_TRY(PyValue magnitude_db, eval(20 * log10(magnitude)));
  OB_TRY(PyValue phase_deg, eval(-degrees(atan2(im, re))));
  return refuse_out_of_range(tidy_result(
      output_dict({{"magnitude", magnitude}, {"magnitude_db", magnitude_db}, {"phase_deg", phase_deg}})));
}

PyResult proc_resonant_peak(const PyValue& zeta_input, const PyValue& wn_input) {
  OB_TRY(PyValue zeta, check_positive(zeta_input, "zeta"));
  OB_TRY(PyValue wn, check_positive(wn_input, "wn"));
  OB_TRY(PyValue limit, eval(1 / sqrt(int_value(2))));
  OB_CHECK(require(zeta < limit, "there is no resonant peak unless zeta < 0.7071"));
  OB_TRY(PyValue Mr, eval(1 / (2 * zeta * sqrt(1 - zeta * zeta))));
  OB_TRY(PyValue Mr_db, eval(20 * log10(Mr)));
  OB_TRY(PyValue wr, eval(wn * sqrt(1 - 2 * zeta * zeta)));
  return refuse_out_of_range(tidy_result(output_dict({{"Mr", Mr}, {"Mr_db", Mr_db}, {"wr", wr}})));
}

PyResult proc_bandwidth_second(const PyValue& zeta_input, const PyValue& wn_input) {
  OB_TRY(PyValue zeta, check_positive(zeta_input, "zeta"));
  OB_TRY(PyValue wn, check_positive(wn_input, "wn"));
  OB_TRY(PyValue a, eval(1 - 2 * zeta * zeta));
  OB_TRY(PyValue wb, eval(wn * sqrt(a + sqrt(a * a + 1))));
  return refuse_out_of_range(tidy_result(output_dict({{"wb", wb}})));
}

}  // namespace

// The bodies of the topic Frequency response.
std::span<const BodyEntry> frequency_response_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_bandwidth_second", with_inputs<proc_bandwidth_second>},
      {"ctrl_h2_norm", with_inputs<proc_h2_norm>},
      {"ctrl_resonant_peak", with_inputs<proc_resonant_peak>},
      {"ctrl_second_order_freq", with_inputs<proc_second_order_freq>},
  };
  return kBodies;
}

}  // namespace ob::control
