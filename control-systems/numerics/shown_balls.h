#pragma once
// The one finisher of the library: the numbers shown for exact values known only as Arb balls.
// Entries shown together form a group, and one zero rule holds in every group: an entry at most
// the group's tolerance times its largest magnitude is shown as 0.0, and so is a ball holding 0
// that lies below half the least subnormal (it reads as 0.0 whatever it is); a nonzero entry below
// that shows the least subnormal with its sign, for the range rule of the answers to refuse; every
// other entry shows its 12 significant
// digits, correctly rounded with ties to even. A ball decides its entry when every value inside
// it shows the same, so what is shown is what the exact value shows, whatever the rounding behind
// the ball. Where a ball does not decide, the caller's work is done again at a higher precision
// (shown_by_passes), until it does or the work runs out.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "numerics/arb_handles.h"
#include "runtime/error.h"

namespace ob::control {

// The precision stops rising here: a result not decided by then is refused, not shown.
inline constexpr slong kMostBits = 4096;

// The tolerance of the matrices the state-space answers show (their negligible entries) and of
// the numerators of the discretizations.
inline constexpr double kMatrixZeroTolerance = 1e-11;
inline constexpr double kNumeratorZeroTolerance = 1e-13;

// Balls shown together under the zero rule; a tolerance of 0 cleans nothing but exact zeros and
// values below the doubles. The largest magnitude is taken at least `scale`: the size the entries
// are measured against where that is not among them (a half turn for an angle's error).
struct BallGroup {
  ArbVector balls;
  double tolerance = 0.0;
  double scale = 0.0;
};

// Each ball a group of its own; and the values such groups show, one for each.
std::vector<BallGroup> single_balls(const std::vector<Arb>& balls);
std::vector<double> single_values(const std::vector<std::vector<double>>& shown);

// Every group's shown entries once every ball decides its own (a ball whose every value shows
// beyond the double range is shown infinite, for the caller to refuse), else none and the bits
// the least decided ball lacks: as many as bring its radius to 2^-64 of its entry (its midpoint,
// unless the ball holds 0) or of the zero threshold, and 32 more where a ball that narrow still
// lies across a rounding boundary; infinite for a ball that is not finite.
struct ShownGroups {
  std::vector<std::vector<double>> shown;
  double missing_bits = 0.0;
};
ShownGroups shown_groups(const std::vector<BallGroup>& groups);

// What a pass decided at its precision: the values it shows, or none and the bits the least
// decided of them lacks (infinite where the pass's proof failed at that precision).
template <class Shown>
struct PassOutcome {
  std::optional<Shown> shown;
  double missing_bits = HUGE_VAL;
};

// The one precision-raising loop: `pass(bits)` run at `first_bits`, and again at the bits the
// least decided value asks for (twice the bits after a failed proof), until it shows every value.
// The pass charges its own work to the work meter and returns rt::Result<PassOutcome<Shown>>: its
// refusal ends the loop. Nothing when `most_bits` do not decide.
template <class Shown, class Pass>
rt::Result<std::optional<Shown>> decided_by_passes(slong first_bits, const Pass& pass,
                                                   slong most_bits = kMostBits) {
  // Beyond what the finisher asks: the first estimate of the bits a ball lacks is seldom exact.
  constexpr double kExtraBits = 32.0;
  slong bits = std::min(first_bits, most_bits);
  for (;;) {
    OB_TRY(PassOutcome<Shown> outcome, pass(bits));
    if (outcome.shown) return std::optional<Shown>(std::move(*outcome.shown));
    if (bits >= most_bits) return std::optional<Shown>();
    const double raised = std::isfinite(outcome.missing_bits)
                              ? static_cast<double>(bits) + outcome.missing_bits + kExtraBits
                              : 2.0 * static_cast<double>(bits);
    bits = static_cast<slong>(std::min(raised, static_cast<double>(most_bits)));
  }
}

// What the groups a pass encloses show (shown_groups), as the loop above reads it: nothing for a
// failed proof.
PassOutcome<std::vector<std::vector<double>>> groups_outcome(
    const std::optional<std::vector<BallGroup>>& groups);

// The shown entries of the groups `pass(bits)` encloses, by the loop above. The pass returns
// rt::Result<std::optional<std::vector<BallGroup>>>: nothing is a proof that failed at that
// precision.
template <class Pass>
rt::Result<std::optional<std::vector<std::vector<double>>>> shown_by_passes(slong first_bits,
                                                                            const Pass& pass,
                                                                            slong most_bits = kMostBits) {
  using Shown = std::vector<std::vector<double>>;
  return decided_by_passes<Shown>(
      first_bits,
      [&](slong bits) -> rt::Result<PassOutcome<Shown>> {
        OB_TRY(const std::optional<std::vector<BallGroup>> groups, pass(bits));
        return groups_outcome(groups);
      },
      most_bits);
}

}  // namespace ob::control
