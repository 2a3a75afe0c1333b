#pragma once
// The quantities a figure may vary: number and integer inputs, entries of vector and matrix
// inputs, whole numbers inside text inputs; at most ten, scalars first.

#include <string>
#include <vector>

#include "figures/reading/figure_context.h"

namespace ob::figures {

std::vector<SweepCandidate> fig_make_candidates(const FigureContext& context);
// The distinct node names of the request's edge-list inputs.
std::vector<std::string> fig_node_names(const FigureContext& context);
// False for a whole number that names a node of a number or vector input: a node, not a size.
bool fig_candidate_allowed(const std::vector<std::string>& node_names,
                           const std::vector<InputDescription>& descriptions,
                           const SweepCandidate& candidate);

}  // namespace ob::figures
