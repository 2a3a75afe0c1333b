#include "matrix/tidied_balls.h"

#include <arb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "numerics/arb_handles.h"
#include "numerics/ball_sizes.h"
#include "numerics/shown_digits.h"

namespace ob::control {
namespace {

// The cleaning tolerance, as the double the rule multiplies by.
constexpr double kTolerance = 1e-11;
// The bits a ball is first brought to, relative to its entry or the threshold.
constexpr double kTargetBits = 64.0;
// The bits added where a ball that narrow still lies across a boundary.
constexpr double kStepBits = 32.0;

// The bounds of the cleaning threshold, 1e-11 times the largest magnitude.
struct Threshold {
  Arf low, high;
};

void set_threshold(Threshold& t, const ArbVector& entries) {
  Arf size, tolerance;
  arf_set_d(tolerance.get(), kTolerance);
  arf_zero(t.low.get());
  arf_zero(t.high.get());
  for (slong i = 0; i < entries.size(); ++i) {
    arb_get_abs_lbound_arf(size.get(), entries[i], ARF_PREC_EXACT);
    arf_max(t.low.get(), t.low.get(), size.get());
    arb_get_abs_ubound_arf(size.get(), entries[i], ARF_PREC_EXACT);
    arf_max(t.high.get(), t.high.get(), size.get());
  }
  arf_mul(t.low.get(), t.low.get(), tolerance.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  arf_mul(t.high.get(), t.high.get(), tolerance.get(), ARF_PREC_EXACT, ARF_RND_UP);
}

// The bits that bring the ball's radius to 2^-64 of its entry or of the threshold, whichever is
// larger; at least kStepBits.
double bits_to_decide(arb_srcptr x, const Threshold& t) {
  if (!arb_is_finite(x)) return HUGE_VAL;
  const double threshold = arf_get_d(t.high.get(), ARF_RND_UP);
  const double scale = std::max(midpoint_log2(x), std::log2(threshold));
  return std::max(kStepBits, radius_log2(x) - scale + kTargetBits);
}

}  // namespace

TidiedBalls tidied_balls(const ArbVector& entries) {
  Threshold threshold;
  set_threshold(threshold, entries);
  TidiedBalls out;
  Arf size;
  for (slong i = 0; i < entries.size(); ++i) {
    arb_srcptr x = entries[i];
    arb_get_abs_ubound_arf(size.get(), x, ARF_PREC_EXACT);
    if (arb_is_finite(x) && arf_cmp(size.get(), threshold.low.get()) <= 0) {
      out.shown.push_back(0.0);
      continue;
    }
    arb_get_abs_lbound_arf(size.get(), x, ARF_PREC_EXACT);
    const std::optional<double> digits = arb_is_finite(x) && arf_cmp(size.get(), threshold.high.get()) > 0
                                             ? decided_twelve_digits(x)
                                             : std::nullopt;
    if (digits) {
      out.shown.push_back(*digits);
    } else {
      out.missing_bits = std::max(out.missing_bits, bits_to_decide(x, threshold));
    }
  }
  if (out.missing_bits > 0.0) out.shown.clear();
  return out;
}

}  // namespace ob::control
