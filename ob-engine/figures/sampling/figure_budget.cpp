/*
 * Decides before each re-solve whether it may run, and charges the work it took afterwards. Sweep
 * samples are bound by count, work and window; refining samples have their own work account but
 * share the window. Allowances scale with the cost of one solve, which comes from
 * fig_calibrate_from_cache or else from the first sweep sample. Later solves run under a limit set
 * on the thread's work meter, which is lifted again as soon as the solve returns.
 */
#include "figures/sampling/figure_budget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/solve.h"
#include "figures/sampling/figure_clock.h"
#include "runtime/work_meter.h"

namespace ob::figures {
namespace {

// Serves both as the meter's unlimited setting and as the ceiling of the saturating sums below.
constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

// Compares before adding, because an unsigned sum would wrap to a small number and turn a huge
// limit into a tiny one.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > kNoLimit - b ? kNoLimit : a + b;
}

std::uint64_t saturating_multiply(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > kNoLimit / a) return kNoLimit;
  return a * b;
}

// The negated test sends NaN to 0 along with negatives. Values from 2^64 up are caught because
// converting them would be undefined.
std::uint64_t saturating_from_double(double x) {
  if (!(x > 0.0)) return 0;
  if (x >= 18446744073709551616.0) return kNoLimit;
  return static_cast<std::uint64_t>(x);
}

// The last solve may overshoot the allowance, so the difference is held at 0 instead of wrapping.
std::uint64_t allowance_left(const FigureBudget& budget, std::uint64_t used) {
  const std::uint64_t allowance = fig_work_allowance(budget);
  return used > allowance ? 0 : allowance - used;
}

// Notes clock_cut even through a const budget, so call it only where a closed window really costs
// a sample.
bool window_open(const FigureBudget& budget) {
  const bool open = fig_elapsed_microseconds(budget) < kWindowMicroseconds;
  if (!open) budget.clock_cut = true;
  return open;
}

// A solve under the per-sample work limit, charged to `used` (the sweeps' account or the
// refining one); sets the budget's interrupted flag.
core::Answer limited_solve(FigureBudget& budget, std::uint64_t& used, const core::RequestInputs& inputs) {
  rt::WorkMeter& meter = rt::work_meter();
  const std::uint64_t before = meter.steps;
  const std::uint64_t allowance = fig_work_allowance(budget);
  // One sample may take an eighth of the allowance, but at least 1.5 times the calibrated cost.
  // With cost 10000 and an allowance of 60000 the eighth is 7500, so 15000 applies.
  const std::uint64_t own = std::max(allowance / 8, budget.cost + budget.cost / 2);
  const std::uint64_t per_sample = std::min(own, allowance_left(budget, used));
  // The meter counts on across solves, so the limit is its present reading plus the share, never
  // less than one step ahead.
  meter.limit = saturating_add(meter.steps, std::max<std::uint64_t>(per_sample, 1));
  meter.interrupted = false;
  core::Answer answer = core::solve(*budget.engine, budget.key, inputs, budget.target);
  // Lifted at once, so later work on this thread is not stopped by this sample's limit.
  meter.limit = kNoLimit;
  budget.interrupted = meter.interrupted;
  // Cut by what was left of the request's allowance, a value says nothing about its own cost.
  budget.too_long = meter.interrupted && per_sample == own;
  meter.interrupted = false;
  const std::uint64_t spent = meter.steps - before;
  // Charged whether or not the solve finished, since the work was done either way.
  used = saturating_add(used, spent);
  budget.limited_work = saturating_add(budget.limited_work, spent);
  budget.limited_count += 1;
  return answer;
}

// Sets no limit of its own, as there is no cost yet to derive one from. The measured work, raised
// to kLeastCost if smaller, becomes the cost and is charged as the first use.
core::Answer calibration_solve(FigureBudget& budget, const core::RequestInputs& inputs) {
  const std::uint64_t before = rt::work_meter().steps;
  core::Answer answer = core::solve(*budget.engine, budget.key, inputs, budget.target);
  budget.cost = std::max(rt::work_meter().steps - before, kLeastCost);
  budget.calibrated = true;
  budget.used = budget.cost;
  return answer;
}

}  // namespace

FigureBudget fig_open_budget(const core::Pack& pack, std::string key, std::optional<std::string> target,
                             std::optional<std::uint64_t> budget, std::optional<double> ms) {
  FigureBudget opened;
  opened.start = figure_clock_now();
  opened.ms_given = ms.has_value();
  opened.ms = ms.value_or(0.0);
  opened.engine = &pack;
  opened.key = std::move(key);
  opened.target = std::move(target);
  // A request for 0 samples becomes 1, and one for 1000 becomes 400.
  opened.most = std::clamp<std::uint64_t>(budget.value_or(kMostSamples), 1, kMostSamples);
  return opened;
}

void fig_calibrate_from_cache(FigureBudget& budget, std::uint64_t work) {
  budget.calibrated = true;
  budget.cost = std::max(work, kLeastCost);
}

// With a time given and a solve this costly, the requested count no longer binds; the work
// allowance then usually stops the sweeps first.
std::uint64_t fig_sample_limit(const FigureBudget& budget) {
  constexpr std::uint64_t kExpensiveSolve = 20000;
  if (budget.ms_given && budget.calibrated && budget.cost >= kExpensiveSolve) return kMostSamples;
  return budget.most;
}

std::uint64_t fig_work_allowance(const FigureBudget& budget) {
  if (budget.ms_given) {
    // A longer given time buys fewer solves: 3 ms allows 450 / 3 = 150 times the cost. Times near
    // zero stop at 400.
    return saturating_from_double(std::min(450.0 / budget.ms, 400.0) * static_cast<double>(budget.cost));
  }
  // Room for one and a half times the requested samples: cost 2000 with 400 samples gives 1200000.
  return saturating_multiply(saturating_multiply(budget.cost, budget.most), 3) / 2;
}

std::uint64_t fig_elapsed_microseconds(const FigureBudget& budget) {
  const std::uint64_t now = figure_clock_now();
  // A clock reading before the start counts as no time passed, not as a huge unsigned difference.
  return now < budget.start ? 0 : now - budget.start;
}

// The window is tested last, so clock_cut is noted only when count and work would have allowed the
// sample.
bool fig_one_more_sample(const FigureBudget& budget) {
  if (budget.taken >= fig_sample_limit(budget)) return false;
  if (budget.calibrated && budget.used >= fig_work_allowance(budget)) return false;
  return window_open(budget);
}

std::optional<core::Answer> fig_solve_sample(FigureBudget& budget, const core::RequestInputs& inputs) {
  // Both flags are cleared first, so a refusal by count or work leaves them false and differs from
  // a sample that was stopped.
  budget.interrupted = false;
  budget.too_long = false;
  if (budget.taken >= fig_sample_limit(budget)) return std::nullopt;
  if (budget.calibrated && budget.used >= fig_work_allowance(budget)) return std::nullopt;
  // A caller that tested the budget a moment ago may find the window closed now: that sample
  // reports as stopped, never as a sample without an answer, nor as one too long to compute.
  if (!window_open(budget)) {
    budget.interrupted = true;
    return std::nullopt;
  }
  // Counted before solving, so a sample without a solution uses up its place too.
  budget.taken += 1;
  core::Answer answer =
      budget.calibrated ? limited_solve(budget, budget.used, inputs) : calibration_solve(budget, inputs);
  if (budget.interrupted || answer.outcome != core::kSolved) return std::nullopt;
  return answer;
}

bool fig_window_closed(const FigureBudget& budget) {
  return !window_open(budget);
}

std::uint64_t fig_samples_allowed(const FigureBudget& budget) {
  const std::uint64_t limit = fig_sample_limit(budget);
  std::uint64_t left = budget.taken >= limit ? 0 : limit - budget.taken;
  if (budget.calibrated) {
    // The mean of the limited solves replaces the calibrated cost once there are any: 90000 left
    // at a mean of 3000 makes 30 samples.
    const std::uint64_t mean = budget.limited_count > 0
                                   ? std::max<std::uint64_t>(budget.limited_work / budget.limited_count, 1)
                                   : budget.cost;
    left = std::min(left, allowance_left(budget, budget.used) / mean);
  }
  return left;
}

bool fig_window_denies(const FigureBudget& budget, std::uint64_t needed) {
  // True only when time is the sole shortage: needing 3 with 2 left and 40 allowed qualifies, but
  // with 1 allowed it does not.
  if (fig_samples_left(budget) >= needed || fig_samples_allowed(budget) < needed) return false;
  budget.clock_cut = true;
  return true;
}

std::uint64_t fig_samples_left(const FigureBudget& budget) {
  const std::uint64_t left = fig_samples_allowed(budget);
  // Read before window_open reads the clock again; with a clock that never runs back, the
  // subtraction below cannot wrap.
  const std::uint64_t elapsed = fig_elapsed_microseconds(budget);
  if (!window_open(budget)) return 0;
  const std::uint64_t solved = budget.taken + budget.refined;
  if (solved == 0) return left;
  // Refining samples count in the pace as well: 20 solves in 50 ms are 2500 microseconds each, so
  // the remaining 200 ms hold 80.
  const std::uint64_t per_sample = std::max<std::uint64_t>(elapsed / solved, 1);
  return std::min(left, (kWindowMicroseconds - elapsed) / per_sample);
}

bool fig_one_more_refining_sample(const FigureBudget& budget) {
  // Without calibration the cost is 0 and there is no allowance to refine under.
  if (!budget.calibrated || budget.refining_used >= fig_work_allowance(budget)) return false;
  return window_open(budget);
}

std::optional<core::Answer> fig_solve_refining_sample(FigureBudget& budget,
                                                      const core::RequestInputs& inputs) {
  budget.interrupted = false;
  budget.too_long = false;
  // Any refusal reports as interrupted here, including spent work, unlike in fig_solve_sample.
  if (!fig_one_more_refining_sample(budget)) {
    budget.interrupted = true;
    return std::nullopt;
  }
  budget.refined += 1;
  core::Answer answer = limited_solve(budget, budget.refining_used, inputs);
  if (budget.interrupted || answer.outcome != core::kSolved) return std::nullopt;
  return answer;
}

core::RequestInputs fig_inputs_with_text(const core::RequestInputs& inputs, std::string_view name,
                                         std::string_view text) {
  core::RequestInputs copy = inputs;
  // Runs through all inputs without stopping at a match; if no name matches, the copy equals the
  // original.
  for (auto& [input_name, value] : copy) {
    if (input_name == name) value = core::InputValue::text(std::string(text));
  }
  return copy;
}

}  // namespace ob::figures
