#pragma once
// The genotype figures: for two or more parents written as letter pairs ("AaBb"), the tracked
// answer for each of the three genotypes of each gene of the last parent, as bars, and for the
// genotypes of the first gene of the first two parents, as a 3 x 3 grid. Each bar and cell
// other than the user's own is one re-solve.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "figures/document/svg_document.h"
#include "figures/reading/figure_context.h"
#include "figures/sampling/figure_budget.h"

namespace ob::figures {

struct GenotypeInput {
  std::string name;
  std::string text;                // trimmed
  std::vector<std::string> genes;  // letter pairs as written
};

// Bars first, then the grid; each only when it has enough values.
std::vector<FigureDraft> fig_draw_genotypes(FigureBudget& budget, const FigureContext& context);

// The text inputs, in request order, that hold genotypes: 1 to 8 pairs of one letter each.
std::vector<GenotypeInput> fig_genotype_inputs(const FigureContext& context);
// The first letter of each pair, lower-cased: "AaBb" has "ab".
std::string fig_gene_letters(const std::vector<std::string>& genes);
// Capital twice, mixed, small twice: "AA", "Aa", "aa"; a mixed pair keeps its written order.
std::array<std::string, 3> fig_gene_genotypes(std::string_view pair);
// The genotype text with gene k written as the replacement.
std::string fig_genotype_with_gene(const std::vector<std::string>& genes, std::size_t k,
                                   std::string_view replacement);

}  // namespace ob::figures
