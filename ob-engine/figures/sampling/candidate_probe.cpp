/*
 * Turns a list of sweep candidates into a ranked and completed one by spending samples from the
 * shared budget. fig_rank_candidates trims the list to what the sample count can pay for, fixes
 * the outputs and labels to compare from the user's answer, and then either completes one
 * candidate by rule or probes them in order. A probe walks rings of values and stops at the first
 * ring that moves something, which also decides how the candidate is completed. Earlier candidates
 * leave fewer samples for later ones, so the incoming order matters.
 */
#include "figures/sampling/candidate_probe.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "figures/reading/value_readers.h"
#include "figures/sampling/sweep_candidates.h"
#include "figures/sampling/sweep_values.h"

namespace ob::figures {
namespace {

constexpr std::size_t kMostProbeOutputs = 12;
constexpr std::size_t kMostProbeLabels = 4;
// With this many samples left or fewer, no candidate is probed, since probing would eat what the
// sweep itself needs.
constexpr std::uint64_t kNoProbeUpTo = 9;
constexpr std::uint64_t kLeastProbeSamples = 3;
// Tested only before a ring starts, so a ring under way finishes: for v = 2 the decades ring
// starts after 12 solves and ends at 16. The integer probing ring is exempt.
constexpr std::size_t kMostRingSolves = 14;
constexpr std::size_t kProbingAnswers = 8;
// Relative changes up to this size count as rounding noise, not as movement.
constexpr double kMoved = 1e-9;

// Values tried together. The step and range kind are copied to the candidate when this ring is the
// first that moves the answer.
struct ProbeRing {
  std::optional<double> step;
  std::vector<double> values;
  RangeKind range_kind = RangeKind::Standard;
};

// Positions match those of ProbeTargets, so a missing value is stored as empty and not left out.
struct ProbeSample {
  std::vector<std::optional<double>> outputs;
  std::vector<std::optional<std::string>> labels;
};

// What the probe compares, with the user's own answer as the baseline.
struct ProbeTargets {
  std::vector<OutputRef> outputs;
  std::vector<std::optional<double>> output_baselines;
  std::vector<std::string> labels;
  std::vector<std::optional<std::string>> label_baselines;
};

// Empty both for an unknown symbol and for a value without a text, so a label that disappears in a
// sample differs from its baseline.
std::optional<std::string> label_text(const AnswerValues& values, const std::string& symbol) {
  const AnswerValue* found = fig_find_value(values, symbol);
  return found != nullptr ? fig_input_value_text(found->value) : std::nullopt;
}

ProbeTargets probe_targets(const FigureContext& context) {
  ProbeTargets targets;
  // When the first tracked output is an array entry, the tracked ones are compared as they are,
  // without the cap. Otherwise finite numbers are taken in answer order.
  if (!context.tracked.empty() && context.tracked.front().entry) {
    targets.outputs = context.tracked;
  } else {
    for (const AnswerValue& value : context.values) {
      if (targets.outputs.size() >= kMostProbeOutputs) break;
      if (fig_finite_number(value.value)) targets.outputs.push_back({value.symbol, std::nullopt});
    }
  }
  // Placed first, so changed_label reports this label before another that changed too; the search
  // below keeps it from being listed twice.
  if (context.label_output) targets.labels.push_back(*context.label_output);
  for (const AnswerValue& value : context.values) {
    if (targets.labels.size() >= kMostProbeLabels) break;
    if (!fig_input_value_text(value.value) || value.symbol.ends_with("_exact")) continue;
    if (std::find(targets.labels.begin(), targets.labels.end(), value.symbol) == targets.labels.end()) {
      targets.labels.push_back(value.symbol);
    }
  }
  // Baselines are read once, in target order, because the comparisons pair them by index.
  for (const OutputRef& ref : targets.outputs)
    targets.output_baselines.push_back(fig_series_value(context.values, ref));
  for (const std::string& symbol : targets.labels)
    targets.label_baselines.push_back(label_text(context.values, symbol));
  return targets;
}

ProbeSample probe_sample(const ProbeTargets& targets, const AnswerValues& values) {
  ProbeSample sample;
  for (const OutputRef& ref : targets.outputs) sample.outputs.push_back(fig_series_value(values, ref));
  for (const std::string& symbol : targets.labels) sample.labels.push_back(label_text(values, symbol));
  return sample;
}

// Completion without a probe when few samples are left.
void complete_unprobed(SweepCandidate& c, const FigureContext& context, std::uint64_t left) {
  constexpr std::uint64_t kFractionsUpTo = 2;
  constexpr std::uint64_t kNeighboursUpTo = 5;
  c.series = context.tracked;
  c.label_output = context.label_output;
  const double v = c.value;
  // Large integers with almost no samples left get fractions of v, ordered so that a sweep cut
  // short still covers the range: v = 32 gives 16, 8, 24, 4, 12, 2, 28, 1. Rounding can make two
  // fractions meet, hence the duplicate test.
  if (fig_is_plain(c) && c.integer && v >= 16 && left <= kFractionsUpTo) {
    const double floor = c.has_lower ? c.lower : 0;
    std::vector<double> values;
    for (double f : {0.5, 0.25, 0.75, 0.125, 0.375, 0.0625, 0.875, 0.03125}) {
      const double x = static_cast<double>(fig_round_half_away(f * v));
      if (floor <= x && x < v && std::find(values.begin(), values.end(), x) == values.end())
        values.push_back(x);
    }
    c.explicit_values = values;
    c.range_kind = RangeKind::Decades;
  } else if (!c.integer && v != 0 && left <= kNeighboursUpTo) {
    c.explicit_values = std::vector<double>{0.7 * v, 1.3 * v};
  }
}

// Pairs around v, the widest first: v = 100 gives 60 and 140, then 99 and 101, out to 94 and 106.
// The distance is at least 1, so a small v still gets a neighbour on each side.
std::vector<ProbeRing> integer_rings(const SweepCandidate& c) {
  const double v = c.value;
  const double h = std::max(static_cast<double>(fig_round_half_away(0.4 * std::fabs(v))), 1.0);
  std::vector<ProbeRing> rings;
  for (double d : {h, 1.0, 2.0, 3.0, 4.0, 6.0})
    rings.push_back({std::nullopt, {v - d, v + d}, RangeKind::Standard});
  if (std::fabs(v) >= 10 && fig_is_plain(c)) {
    ProbeRing probing{std::nullopt, {}, RangeKind::IntegerProbing};
    // Runs outward from v, so the nearest values are solved first; probe_candidate stops after
    // eight answers, well before all 80 values if most can be solved.
    for (int k = 1; k <= 40; ++k) {
      probing.values.push_back(v - k);
      probing.values.push_back(v + k);
    }
    rings.push_back(std::move(probing));
  }
  return rings;
}

std::vector<ProbeRing> continuous_rings(const SweepCandidate& c) {
  const double v = c.value;
  std::vector<ProbeRing> rings;
  // Multiples of zero would all be zero, so that case takes absolute offsets instead.
  if (v != 0) {
    for (auto [below, above] : {std::pair{0.6, 1.4}, std::pair{0.9, 1.1}, std::pair{0.99, 1.01}}) {
      rings.push_back({std::nullopt, {below * v, above * v}, RangeKind::Standard});
    }
  } else {
    rings.push_back({std::nullopt, {-0.5, 0.5}, RangeKind::Standard});
    rings.push_back({std::nullopt, {-0.05, 0.05}, RangeKind::Standard});
  }
  // Only whole and half values up to 50 get stepped rings: 2.5 tries 2 and 3 with step 0.5, then
  // 1.5 and 3.5 with step 1.
  if (std::fabs(v) <= 50 && 2 * v == std::trunc(2 * v) && fig_is_plain(c)) {
    rings.push_back({0.5, {v - 0.5, v + 0.5}, RangeKind::Standard});
    rings.push_back({1.0, {v - 1, v + 1}, RangeKind::Standard});
  }
  // Twice the magnitude reaches across zero: v = 5 tries -5 and 15, and v = 0 tries -3 and 3.
  const double a = v == 0 ? 3 : 2 * std::fabs(v);
  rings.push_back({std::nullopt, {v - a, v + a}, RangeKind::Symmetric});
  // Ratios need a positive scalar: v = 3 tries 0.3, 30, 1 and 9.
  if (v > 0 && !c.text && !c.matrix) {
    rings.push_back({std::nullopt, {v / 10, 10 * v, v / 3, 3 * v}, RangeKind::Decades});
  }
  return rings;
}

// The largest relative change of each probe output over the ring's samples.
std::vector<double> output_changes(const ProbeTargets& targets, const std::vector<ProbeSample>& samples) {
  std::vector<double> changes(targets.outputs.size(), 0.0);
  for (std::size_t o = 0; o < targets.outputs.size(); ++o) {
    const std::optional<double>& b = targets.output_baselines[o];
    for (const ProbeSample& sample : samples) {
      // An output without a number on either side counts as unmoved.
      if (!b || !sample.outputs[o]) continue;
      const double a = *sample.outputs[o];
      // Dividing by both magnitudes keeps the change between 0 and 1: from 2 to 3 is 1/5 = 0.2,
      // and a change of sign gives 1. The tiny term avoids 0/0 when both are zero.
      const double change = std::fabs(a - *b) / (std::fabs(a) + std::fabs(*b) + 1e-300);
      if (!std::isnan(change)) changes[o] = std::max(changes[o], change);
    }
  }
  return changes;
}

// The first target in order with a text unlike its baseline in any sample, whether changed, gained
// or lost.
std::optional<std::string> changed_label(const ProbeTargets& targets,
                                         const std::vector<ProbeSample>& samples) {
  for (std::size_t l = 0; l < targets.labels.size(); ++l) {
    for (const ProbeSample& sample : samples) {
      if (sample.labels[l] != targets.label_baselines[l]) return targets.labels[l];
    }
  }
  return std::nullopt;
}

std::string ref_name(const OutputRef& ref) {
  return fig_output_ref_text(ref);
}

void complete_from_ring(SweepCandidate& c, const ProbeRing& ring, const ProbeTargets& targets,
                        const std::vector<double>& changes, const std::optional<std::string>& label,
                        const FigureContext& context) {
  c.stepped = ring.step.has_value();
  if (ring.step) c.step = *ring.step;
  c.range_kind = ring.range_kind;
  bool tracked_moved = false;
  if (!context.tracked.empty()) {
    const OutputRef& first = context.tracked.front();
    for (std::size_t o = 0; o < targets.outputs.size(); ++o) {
      if (ref_name(targets.outputs[o]) == ref_name(first) && changes[o] > kMoved) tracked_moved = true;
    }
    // A tracked array entry keeps the tracked series even when only a label or another output
    // moved.
    tracked_moved = tracked_moved || first.entry.has_value();
  }
  if (tracked_moved) {
    c.series = context.tracked;
  } else {
    std::optional<std::size_t> largest;
    for (std::size_t o = 0; o < changes.size(); ++o) {
      // Among equal changes the later output wins. If only a label moved, none is found and the
      // series stays empty.
      if (changes[o] > kMoved && (!largest || changes[o] >= changes[*largest])) largest = o;
    }
    c.series.clear();
    if (largest) c.series.push_back(targets.outputs[*largest]);
  }
  // A label seen to change takes precedence over the one the context proposes.
  c.label_output = label ? label : context.label_output;
}

// Probes one candidate ring by ring; its score when a ring moved the answer.
std::optional<double> probe_candidate(FigureBudget& budget, const FigureContext& context,
                                      const ProbeTargets& targets, SweepCandidate& c) {
  const auto [lo, hi] = fig_sweep_range(c);
  const std::vector<ProbeRing> rings = c.integer ? integer_rings(c) : continuous_rings(c);
  std::size_t solves = 0;
  for (const ProbeRing& ring : rings) {
    const bool probing = ring.range_kind == RangeKind::IntegerProbing;
    // Giving up here drops the candidate; the caller asks the budget whether the window was the
    // cause.
    if (fig_samples_left(budget) < kLeastProbeSamples || (solves >= kMostRingSolves && !probing))
      return std::nullopt;
    std::vector<ProbeSample> samples;
    for (double x : ring.values) {
      if (probing) {
        if (samples.size() >= kProbingAnswers || fig_samples_left(budget) < kLeastProbeSamples) break;
        // The probing ring respects the candidate's own bounds only, while the other integer rings
        // must also stay inside the sweep range and skip v itself. Continuous values are not
        // filtered: one without a solution adds no sample.
        if ((c.has_lower && x < c.lower) || (c.has_upper && x > c.upper)) continue;
      } else if (c.integer && (x < lo || x > hi || x == c.value)) {
        continue;
      }
      ++solves;
      const std::optional<core::Answer> answer =
          fig_solve_sample(budget, fig_inputs_with_value(context.inputs, c, x));
      if (answer)
        samples.push_back(probe_sample(targets, fig_answer_values(*budget.engine, budget.key, *answer)));
    }
    // A ring without a single answer says nothing about movement, so the next one is tried.
    if (samples.empty()) continue;
    const std::vector<double> changes = output_changes(targets, samples);
    const std::optional<std::string> label = changed_label(targets, samples);
    double score = changes.empty() ? 0.0 : *std::max_element(changes.begin(), changes.end());
    // Relative changes reach at most 1, so a changed label lifts a candidate to the top group: 0.2
    // with a label scores 1.2 and beats 0.9 without.
    if (label) score += 1;
    if (score > kMoved) {
      complete_from_ring(c, ring, targets, changes, label, context);
      return score;
    }
  }
  return std::nullopt;
}

}  // namespace

RankedCandidates fig_rank_candidates(FigureBudget& budget, const FigureContext& context,
                                     std::vector<SweepCandidate> candidates,
                                     const std::vector<std::string>& node_names) {
  if (!node_names.empty()) {
    std::erase_if(candidates, [&](const SweepCandidate& c) {
      return !fig_candidate_allowed(node_names, context.descriptions, c);
    });
  }
  // The count decides how many are tried, not the window, so an idle and a busy machine try the
  // same ones or the busy one says it could not.
  const std::size_t q = std::max<std::size_t>(fig_samples_allowed(budget) / 10, 1);
  // One candidate for each ten samples allowed, and at least one: 400 samples try up to 40.
  if (candidates.size() >= q) candidates.resize(q);
  const ProbeTargets targets = probe_targets(context);
  const std::uint64_t left = fig_samples_left(budget);
  RankedCandidates found;
  if (left <= kNoProbeUpTo) {
    // Dropped candidates count as untried only if the window, not the sample count, kept the tenth
    // sample away.
    found.untried = candidates.size() > 1 && fig_window_denies(budget, kNoProbeUpTo + 1);
    if (candidates.size() > 1) candidates.resize(1);
    for (SweepCandidate& c : candidates) complete_unprobed(c, context, left);
    found.ranked = std::move(candidates);
    return found;
  }
  std::vector<std::pair<double, SweepCandidate>> ranked;
  for (SweepCandidate& c : candidates) {
    if (fig_samples_left(budget) < kLeastProbeSamples) {
      found.untried = fig_window_denies(budget, kLeastProbeSamples);
      break;
    }
    // No score means either that nothing moved or that samples ran out midway; only a shortage
    // caused by the window marks the result as untried.
    if (const std::optional<double> score = probe_candidate(budget, context, targets, c))
      ranked.emplace_back(*score, std::move(c));
    else
      found.untried = found.untried || fig_window_denies(budget, kLeastProbeSamples);
  }
  // Stable, so candidates with equal scores keep their incoming order.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [score, c] : ranked) found.ranked.push_back(std::move(c));
  return found;
}

}  // namespace ob::figures
