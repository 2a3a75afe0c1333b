#pragma once
// Ranking the sweep candidates: each is re-solved at a few values near the user's value (rings
// of probe values) and scored by how much the answer moves; a candidate that moves nothing is
// dropped. The probe also completes each candidate: what its sweep plots, what shades it and
// how its range is chosen.

#include <string>
#include <vector>

#include "figures/reading/figure_context.h"
#include "figures/sampling/figure_budget.h"

namespace ob::figures {

// The candidates that move the answer, the most first; `untried` when the window closed on the
// probes before every candidate the count allows was tried (one it cut short among them), so
// that sweeps an idle machine draws may be missing.
struct RankedCandidates {
  std::vector<SweepCandidate> ranked;
  bool untried = false;
};
RankedCandidates fig_rank_candidates(FigureBudget& budget, const FigureContext& context,
                                     std::vector<SweepCandidate> candidates,
                                     const std::vector<std::string>& node_names);

}  // namespace ob::figures
