#include "numerics/shown_balls.h"

#include <arb.h>

#include <cmath>
#include <limits>

#include "numerics/ball_sizes.h"
#include "numerics/shown_digits.h"

namespace ob::control {
namespace {

// Half the least subnormal: a value no larger reads as 0.0 (the tie rounds to the even 0).
constexpr slong kUnderflowLog2 = -1075;
// The bits a ball is first brought to, relative to its entry or the threshold.
constexpr double kTargetBits = 64.0;
// The bits added where a ball that narrow still lies across a boundary.
constexpr double kStepBits = 32.0;

// The bounds of a group's zero threshold: its tolerance times its largest magnitude (at least its
// scale), and never below the doubles' floor; and the tolerance's own lower bound, without the
// floor.
struct Threshold {
  Arf low, high, negligible;
};

Threshold threshold_of(const BallGroup& group) {
  Threshold t;
  arf_set_d(t.low.get(), group.scale);
  arf_set_d(t.high.get(), group.scale);
  Arf size, tolerance;
  arf_set_d(tolerance.get(), group.tolerance);
  for (slong i = 0; i < group.balls.size(); ++i) {
    arb_get_abs_lbound_arf(size.get(), group.balls[i], ARF_PREC_EXACT);
    arf_max(t.low.get(), t.low.get(), size.get());
    arb_get_abs_ubound_arf(size.get(), group.balls[i], ARF_PREC_EXACT);
    arf_max(t.high.get(), t.high.get(), size.get());
  }
  arf_mul(t.low.get(), t.low.get(), tolerance.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  arf_mul(t.high.get(), t.high.get(), tolerance.get(), ARF_PREC_EXACT, ARF_RND_UP);
  arf_set(t.negligible.get(), t.low.get());
  Arf floor;
  arf_one(floor.get());
  arf_mul_2exp_si(floor.get(), floor.get(), kUnderflowLog2);
  arf_max(t.low.get(), t.low.get(), floor.get());
  arf_max(t.high.get(), t.high.get(), floor.get());
  return t;
}

// The bits that bring the ball's radius to 2^-64 of its entry or of the threshold, whichever is
// larger; at least kStepBits. A ball holding 0 is measured against the threshold alone.
double bits_to_decide(arb_srcptr x, const Threshold& t) {
  if (!arb_is_finite(x)) return HUGE_VAL;
  Arb threshold;
  arb_set_arf(threshold.get(), t.high.get());
  // The midpoint of a ball holding 0 tells nothing of its entry's size, which may lie anywhere
  // down to the threshold.
  const double entry = arb_contains_zero(x) ? -HUGE_VAL : midpoint_log2(x);
  const double scale = std::max(entry, midpoint_log2(threshold.get()));
  return std::max(kStepBits, radius_log2(x) - scale + kTargetBits);
}

// The entry x shows under the threshold t, or nothing when its ball does not decide it.
std::optional<double> shown_entry(arb_srcptr x, const Threshold& t) {
  if (!arb_is_finite(x)) return std::nullopt;
  Arf size;
  arb_get_abs_ubound_arf(size.get(), x, ARF_PREC_EXACT);
  if (arf_cmp(size.get(), t.low.get()) <= 0) {
    // Nonzero, below every double and not negligible in its group: the least subnormal with its
    // sign, so that the rule for results below the normal doubles refuses it rather than a 0.0
    // hiding it.
    if (arf_cmp(size.get(), t.negligible.get()) > 0 && !arb_contains_zero(x))
      return std::copysign(std::numeric_limits<double>::denorm_min(), arf_sgn(arb_midref(x)));
    return 0.0;
  }
  arb_get_abs_lbound_arf(size.get(), x, ARF_PREC_EXACT);
  if (arf_cmp(size.get(), t.high.get()) <= 0) return std::nullopt;
  // Shown infinite, for the caller to refuse, without the digits it never shows.
  if (shows_beyond_doubles(x)) return std::copysign(HUGE_VAL, arf_sgn(arb_midref(x)));
  return decided_twelve_digits(x);
}

}  // namespace

std::vector<BallGroup> single_balls(const std::vector<Arb>& balls) {
  std::vector<BallGroup> groups;
  for (const Arb& x : balls) {
    BallGroup& group = groups.emplace_back(BallGroup{ArbVector(1)});
    arb_set(group.balls[0], x.get());
  }
  return groups;
}

std::vector<double> single_values(const std::vector<std::vector<double>>& shown) {
  std::vector<double> values;
  for (const std::vector<double>& group : shown) values.push_back(group.front());
  return values;
}

ShownGroups shown_groups(const std::vector<BallGroup>& groups) {
  ShownGroups out;
  for (const BallGroup& group : groups) {
    const Threshold threshold = threshold_of(group);
    std::vector<double>& shown = out.shown.emplace_back();
    for (slong i = 0; i < group.balls.size(); ++i) {
      const std::optional<double> entry = shown_entry(group.balls[i], threshold);
      if (entry) {
        shown.push_back(*entry);
      } else {
        out.missing_bits = std::max(out.missing_bits, bits_to_decide(group.balls[i], threshold));
      }
    }
  }
  if (out.missing_bits > 0.0) out.shown.clear();
  return out;
}

PassOutcome<std::vector<std::vector<double>>> groups_outcome(
    const std::optional<std::vector<BallGroup>>& groups) {
  if (!groups) return {};
  ShownGroups shown = shown_groups(*groups);
  if (shown.missing_bits > 0.0) return {std::nullopt, shown.missing_bits};
  return {std::move(shown.shown), 0.0};
}

}  // namespace ob::control
