#pragma once
// The figure builder: from a request and its solved answer to at most four framed figures,
// every re-solve under one sampling budget, the drawers tried in one fixed order.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/answer.h"
#include "core/pack.h"
#include "core/request_inputs.h"
#include "figures/document/svg_document.h"

namespace ob::figures {

struct CachedSolve {
  core::Answer answer;
  std::uint64_t work = 0;
};

struct FigureRequestParts {
  std::string key;
  core::RequestInputs inputs;
  std::optional<std::string> target;
  std::optional<std::uint64_t> budget;
  std::optional<double> ms;
};

FigureList fig_build_figures(const core::Pack& pack, FigureRequestParts request,
                             std::optional<CachedSolve> cached);

}  // namespace ob::figures
