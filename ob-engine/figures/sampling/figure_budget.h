#pragma once
// The sampling account of one figure request: a count of samples, a work allowance measured on
// the thread's work meter, and a 250 ms window from the builder's start. Every re-solve of the
// figures goes through fig_solve_sample.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/answer.h"
#include "core/pack.h"
#include "core/request_inputs.h"

namespace ob::figures {

inline constexpr std::uint64_t kMostSamples = 400;
inline constexpr std::uint64_t kWindowMicroseconds = 250'000;
inline constexpr std::uint64_t kLeastCost = 2000;

struct FigureBudget {
  bool ms_given = false;
  double ms = 0.0;
  bool calibrated = false;
  std::uint64_t cost = 0;
  std::uint64_t start = 0;  // figure_clock_now() when the builder started
  const core::Pack* engine = nullptr;
  std::string key;
  std::optional<std::string> target;
  std::uint64_t taken = 0;
  std::uint64_t most = kMostSamples;
  std::uint64_t limited_work = 0;
  std::uint64_t limited_count = 0;
  std::uint64_t used = 0;
  bool interrupted = false;  // the last sample was stopped before it gave an answer
  bool too_long = false;     // ... because it ran past its own per-sample work limit
  // Work of the samples that refine drawn curves, charged to an allowance of its own (the same
  // size as the sweeps'), so that following one curve takes nothing from the figures after it.
  std::uint64_t refining_used = 0;
  std::uint64_t refined = 0;  // samples solved so: they take time like any other
  // The window closed on a sample the figures wanted: a busy machine draws fewer, and the figures
  // say so. Noted by the const queries too, hence mutable.
  mutable bool clock_cut = false;
};

// A budget started now; `budget` is the request's sample count when given (clamped to 1..400).
FigureBudget fig_open_budget(const core::Pack& pack, std::string key, std::optional<std::string> target,
                             std::optional<std::uint64_t> budget, std::optional<double> ms);
// Calibration from the work count of the user's own solve, which is not charged.
void fig_calibrate_from_cache(FigureBudget& budget, std::uint64_t work);

std::uint64_t fig_sample_limit(const FigureBudget& budget);
std::uint64_t fig_work_allowance(const FigureBudget& budget);  // only meaningful when calibrated
std::uint64_t fig_elapsed_microseconds(const FigureBudget& budget);
// Whether the 250 ms window has closed (noted in the budget's clock_cut).
bool fig_window_closed(const FigureBudget& budget);
// Samples below the limit, work below the allowance, time inside the window.
bool fig_one_more_sample(const FigureBudget& budget);

// One solve within the budget; the answer only when it is solved.
std::optional<core::Answer> fig_solve_sample(FigureBudget& budget, const core::RequestInputs& inputs);
// The samples left: below the limit, within the work allowance, and as many as the rest of the
// window holds at the pace so far.
std::uint64_t fig_samples_left(const FigureBudget& budget);
// The samples the limit and the work allowance leave, the window aside: what an idle machine has.
std::uint64_t fig_samples_allowed(const FigureBudget& budget);
// Whether the window, not the limit or the work, keeps `needed` samples from a step that asks for
// them (noted in the budget's clock_cut, so the figures say their time ran out).
bool fig_window_denies(const FigureBudget& budget, std::uint64_t needed);

// One sample that refines a drawn curve: limited by its own work allowance and the window, not
// by the sample count, which sizes the sweeps (a curve is followed until its chords meet it).
bool fig_one_more_refining_sample(const FigureBudget& budget);
std::optional<core::Answer> fig_solve_refining_sample(FigureBudget& budget,
                                                      const core::RequestInputs& inputs);

// A copy of the inputs in which every input of this name holds the text.
core::RequestInputs fig_inputs_with_text(const core::RequestInputs& inputs, std::string_view name,
                                         std::string_view text);

}  // namespace ob::figures
