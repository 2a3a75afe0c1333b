#pragma once
// Arbitrary-precision binary floats, the runtime kind mpf, on MPFR: the per-thread precision,
// the conversion of runtime values to such floats, the arithmetic that the operators hand an
// mpf operand to, and the folding of every result back into a runtime value. At the standard
// precision of 53 bits every result folds to a float.

#include <mpfr.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/compare.h"
#include "runtime/value.h"

namespace ob::rt {

// One MPFR float with its own precision; NaN when made. Copies are deep.
class Mpf {
 public:
  explicit Mpf(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
  Mpf(const Mpf& other);
  Mpf(Mpf&& other) noexcept;
  Mpf& operator=(Mpf other) noexcept {
    mpfr_swap(value_, other.value_);
    return *this;
  }
  ~Mpf() { mpfr_clear(value_); }

  mpfr_ptr get() { return value_; }
  mpfr_srcptr get() const { return value_; }

 private:
  mpfr_t value_;
};

struct MpfPayload : Payload {
  explicit MpfPayload(Mpf v) : value(std::move(v)) {}
  Mpf value;
  // Only a zero is false: NaN and the infinities are true.
  bool truthy() const override { return !mpfr_zero_p(value.get()); }
};

const Mpf& value_as_mpf(const PyValue& value);  // the value is of kind mpf

// The largest precision this thread may be given; beyond it one number would need megabytes
// and one power minutes.
inline constexpr std::uint64_t kMaxMpfPrecision = std::uint64_t{1} << 20;

// This thread's precision in bits: 53 until set_mpf_precision changes it. No runtime operation
// changes it; a host (or a test) that wants arbitrary-precision results raises it.
std::uint64_t mpf_precision();
// Value "precision must be at least 1 bit" for 0, Unsupported "a precision beyond 1048576 bits"
// above kMaxMpfPrecision; the precision is unchanged on failure.
Status set_mpf_precision(std::uint64_t bits);
// 117 bits while the precision is below 54, otherwise the precision plus 64.
mpfr_prec_t mpf_working_precision();
// The larger of 64 and the precision: an int converts exactly.
mpfr_prec_t mpf_conversion_precision();

// The value as an mpf at the conversion precision (an mpf is copied as it is); nothing for
// kinds without an mpf reading (complex, str, containers, ...).
std::optional<Mpf> value_to_mpf(const PyValue& value);
// Decimal text (optional sign, digits with an optional point, optional exponent) rounded to
// the precision, ties to even; nothing when the text is not such a number.
std::optional<Mpf> mpf_from_decimal(std::string_view text, mpfr_prec_t precision);

// The operators' arithmetic ("+", "-", "*", "/", "**") when an operand is an mpf and neither
// is complex; nothing for every other pair.
std::optional<PyResult> mpf_binary_op(const PyValue& a, const PyValue& b, const char* op);
// Unary minus and abs() of an mpf value.
PyValue mpf_negate(const PyValue& value);
PyValue mpf_abs(const PyValue& value);

// A result as a runtime value: the float mpf_to_float while the precision is below 54,
// otherwise an mpf rounded to the precision.
PyValue make_mpf_value(const Mpf& result);
// A kind-mpf value holding exactly this float.
PyValue make_mpf(Mpf value);
// The nearest double, rounded first to 53 significant bits and then, in the subnormal range,
// again to the subnormal's bits; +0.0 for either zero; beyond the double range an infinity.
double mpf_to_float(const Mpf& value);

// Order of two values, at least one an mpf: nothing when a side has no mpf reading or is NaN.
std::optional<Ordering> mpf_cmp(const PyValue& a, const PyValue& b);

}  // namespace ob::rt
