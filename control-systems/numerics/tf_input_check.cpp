#include "numerics/tf_input_check.h"

#include "framework/input_checks.h"
#include "framework/runtime_values.h"
#include "numerics/coefficients.h"
#include "runtime/compare.h"

namespace ob::control {
namespace {

PyResult read_trimmed(const PyValue& coefficients, std::string_view name, std::int64_t max_len) {
  OB_TRY(PyValue read, read_number_list(coefficients, name, 1, max_len));
  return coef_trim(read);
}

bool has_nonzero_entry(const PyValue& coefficients) {
  const PyValue zero = PyValue::from_int(0);
  for (const PyValue& c : coefficients.as_list()) {
    if (!rt::value_eq(c, zero)) return true;
  }
  return false;
}

}  // namespace

rt::Result<TransferFunction> check_transfer_function(const PyValue& num, const PyValue& den,
                                                     const TransferFunctionRules& rules) {
  OB_TRY(PyValue n, read_trimmed(num, "num", rules.max_coefficients));
  OB_TRY(PyValue d, read_trimmed(den, "den", rules.max_coefficients));
  OB_CHECK(require(has_nonzero_entry(d), "the denominator must not be zero"));
  OB_CHECK(require(has_nonzero_entry(n), "the numerator must not be zero"));
  OB_TRY(bool has_degree, rt::value_le(PyValue::from_int(2), length_of(d.as_list())));
  OB_CHECK(require(has_degree, "the denominator needs degree 1 or more"));
  if (rules.properness == Properness::StrictlyProper) {
    OB_TRY(bool strictly_proper, rt::value_lt(length_of(n.as_list()), length_of(d.as_list())));
    OB_CHECK(
        require(strictly_proper,
                "the transfer function must be strictly proper (numerator degree below the denominator's)"));
  } else if (rules.properness == Properness::Proper) {
    OB_TRY(bool is_proper, rt::value_le(length_of(n.as_list()), length_of(d.as_list())));
    OB_CHECK(require(is_proper,
                     "the transfer function must be proper (numerator degree at most the denominator's)"));
  }
  return TransferFunction{std::move(n), std::move(d)};
}

}  // namespace ob::control
