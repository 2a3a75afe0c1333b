#pragma once
// Computed vectors from the user's answer alone: curves against a computed increasing vector,
// or every entry of the first vector (with up to two like it) as bars or a series plot.

#include <cstddef>
#include <optional>
#include <vector>

#include "figures/document/svg_document.h"
#include "figures/reading/figure_context.h"

namespace ob::figures {

struct ComputedVector {
  const AnswerValue* value = nullptr;
  std::vector<double> entries;
};

std::optional<FigureDraft> fig_draw_curves(const FigureContext& context);
std::vector<const ComputedVector*> fig_similar_vectors(const std::vector<ComputedVector>& vectors,
                                                       const ComputedVector& reference, std::size_t limit);

}  // namespace ob::figures
