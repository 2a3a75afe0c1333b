/*
 * Turns two raw coefficient lists into a transfer function, or returns the first refusal that
 * applies. Both lists are read and trimmed before any rule is tested, so from then on a list's
 * length is its degree plus one, and the degree rules reduce to comparing lengths.
 */
#include "numerics/tf_input_check.h"

#include "framework/input_checks.h"
#include "framework/runtime_values.h"
#include "numerics/coefficients.h"
#include "runtime/compare.h"

namespace ob::control {
namespace {

// The length limit counts entries before trimming: with a limit of 9, ten entries are refused even
// if the first is 0.
PyResult read_trimmed(const PyValue& coefficients_in, std::string_view name, std::int64_t max_len) {
  OB_TRY(PyValue coefficients, read_number_list(coefficients_in, name, 1, max_len));
  return coef_trim(coefficients);
}

}  // namespace

rt::Result<TransferFunction> check_transfer_function(const PyValue& num_in, const PyValue& den_in,
                                                     const TransferFunctionRules& rules) {
  OB_TRY(PyValue num, read_trimmed(num_in, "num", rules.max_coefficients));
  OB_TRY(PyValue den, read_trimmed(den_in, "den", rules.max_coefficients));
  OB_CHECK(require(coef_has_nonzero(den), "the denominator must not be zero"));
  OB_CHECK(require(coef_has_nonzero(num), "the numerator must not be zero"));
  // Two entries mean degree 1. A denominator given as 0, 5 trims to the single entry 5 and is
  // refused here.
  OB_TRY(bool has_degree, rt::value_le(PyValue::from_int(2), length_of(den.as_list())));
  OB_CHECK(require(has_degree, "the denominator needs degree 1 or more"));
  if (rules.properness == Properness::StrictlyProper) {
    OB_TRY(bool strictly_proper, rt::value_lt(length_of(num.as_list()), length_of(den.as_list())));
    OB_CHECK(
        require(strictly_proper,
                "the transfer function must be strictly proper (numerator degree below the denominator's)"));
  } else if (rules.properness == Properness::Proper) {
    // Equal lengths pass here but not in the strict branch above.
    OB_TRY(bool is_proper, rt::value_le(length_of(num.as_list()), length_of(den.as_list())));
    OB_CHECK(require(is_proper,
                     "the transfer function must be proper (numerator degree at most the denominator's)"));
  }
  return TransferFunction{std::move(num), std::move(den)};
}

}  // namespace ob::control
