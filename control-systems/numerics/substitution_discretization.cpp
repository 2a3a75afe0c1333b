#include "numerics/substitution_discretization.h"

#include <utility>

#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "numerics/coefficients.h"
#include "numerics/tf_input_check.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/items.h"
#include "runtime/iteration_builtins.h"
#include "runtime/number_builtins.h"
#include "runtime/power.h"

namespace ob::control {
namespace {

// g^k q(z)^k r(z)^(n - k), scaled by the coefficient c of s^k.
PyResult substituted_term(const PyValue& c, const PyValue& k, const PyValue& n, const PyValue& g,
                          const PyValue& q, const PyValue& r) {
  OB_TRY(PyValue q_power, coef_pow(q, k));
  OB_TRY(PyValue rest, rt::value_sub(n, k));
  OB_TRY(PyValue r_power, coef_pow(r, rest));
  OB_TRY(PyValue term, coef_mul(q_power, r_power));
  OB_TRY(PyValue g_power, rt::value_pow(g, k));
  OB_TRY(PyValue factor, rt::value_mul(c, g_power));
  return coef_scale(term, factor);
}

// Entries at most 1e-13 times the largest magnitude (at least 1e-300) become 0.0: what is left
// of cancellation in the substitution, not a coefficient of the discrete system. Beside an
// overflowed entry nothing is negligible: the infinity must stay to be refused as out of range.
PyResult without_negligible_entries(const ValueList& coefficients) {
  ValueList magnitudes;
  magnitudes.reserve(coefficients.size());
  for (const PyValue& c : coefficients) {
    OB_TRY(PyValue magnitude, rt::builtin_abs(c));
    magnitudes.push_back(std::move(magnitude));
  }
  OB_TRY(PyValue largest, rt::builtin_min_max({rt::make_list(magnitudes)}, true));
  OB_TRY(PyValue scale, rt::builtin_min_max({PyValue::from_float(1e-300), largest}, true));
  OB_TRY(PyValue threshold, rt::value_mul(PyValue::from_float(1e-13), scale));
  if (is_nonfinite_float(threshold)) return rt::make_list(ValueList(coefficients));
  ValueList out;
  out.reserve(coefficients.size());
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    OB_TRY(bool negligible, rt::value_le(magnitudes[i], threshold));
    out.push_back(negligible ? PyValue::from_float(0.0) : coefficients[i]);
  }
  return rt::make_list(std::move(out));
}

}  // namespace

rt::Result<DiscretizationInputs> read_discretization_inputs(const PyValue& num, const PyValue& den,
                                                            const PyValue& T) {
  OB_TRY(TransferFunction tf, check_transfer_function(num, den, {.properness = Properness::Proper}));
  OB_TRY(PyValue period, check_positive(T, "T"));
  return DiscretizationInputs{std::move(tf.num), std::move(tf.den), std::move(period)};
}

PyResult bilinear_substitution(const PyValue& P, std::int64_t n, const PyValue& g, const PyValue& q,
                               const PyValue& r) {
  const PyValue degree = int_value(n);
  OB_TRY(PyValue entries, rt::value_add(degree, int_value(1)));
  OB_TRY(PyValue padded, coef_pad_left(P, entries.as_int()));
  PyValue result = rt::make_list({PyValue::from_float(0.0)});
  const ValueList& coefficients = padded.as_list();
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    OB_TRY(PyValue k, rt::value_sub(degree, int_value(static_cast<std::int64_t>(i))));
    if (is_zero(coefficients[i])) continue;
    OB_TRY(PyValue term, substituted_term(coefficients[i], k, degree, g, q, r));
    OB_TRY(result, coef_add(result, term));
  }
  return result;
}

PyResult discretize_by_substitution(const PyValue& numz, const PyValue& denz) {
  OB_TRY(PyValue den, coef_trim(denz));
  OB_TRY(PyValue lead, rt::value_getitem(den, int_value(0)));
  OB_CHECK(require(!is_zero(lead), "the discrete denominator vanishes"));
  OB_TRY(PyValue num_trimmed, coef_trim(numz));
  OB_TRY(PyValue num_padded, coef_pad_left(num_trimmed, static_cast<std::int64_t>(den.as_list().size())));
  OB_TRY(PyValue num, coef_divide(num_padded, lead));
  OB_TRY(PyValue den_monic, coef_divide(den, lead));
  OB_TRY(PyValue num_clean, without_negligible_entries(num.as_list()));
  return tidy_result(rt::make_dict(
      {{rt::make_str("numz"), std::move(num_clean)}, {rt::make_str("denz"), std::move(den_monic)}}));
}

}  // namespace ob::control
