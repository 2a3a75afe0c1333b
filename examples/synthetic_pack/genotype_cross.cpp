// The share of offspring of two parents that shows every dominant (or every recessive) trait,
// genes assorting independently: a gene's recessive trait needs a small allele from each parent.

#include <cctype>

#include "procedures.h"

namespace ob::synthetic {
namespace {

constexpr std::size_t kMostGenes = 8;

// The gene letters (lower case) of a genotype such as AaBb; empty when it is none.
std::string gene_letters(const std::string& genotype) {
  if (genotype.empty() || genotype.size() % 2 != 0 || genotype.size() > 2 * kMostGenes) return {};
  std::string letters;
  for (std::size_t i = 0; i < genotype.size(); i += 2) {
    const auto a = static_cast<unsigned char>(genotype[i]);
    const auto b = static_cast<unsigned char>(genotype[i + 1]);
    if (!std::isalpha(a) || std::tolower(a) != std::tolower(b)) return {};
    letters += static_cast<char>(std::tolower(a));
  }
  return letters;
}

// The chance that a parent passes on the small allele of gene k.
double small_allele_share(const std::string& genotype, std::size_t k) {
  const int small = (std::islower(static_cast<unsigned char>(genotype[2 * k])) ? 1 : 0) +
                    (std::islower(static_cast<unsigned char>(genotype[2 * k + 1])) ? 1 : 0);
  return small / 2.0;
}

}  // namespace

core::ProcedureOutcome genotype_cross(const core::ProcedureArgs& args) {
  const std::string& p1 = text_arg(args, "P1");
  const std::string& p2 = text_arg(args, "P2");
  const std::string genes = gene_letters(p1);
  if (genes.empty()) return refused("P1 must be letter pairs such as AaBb (1 to 8 genes)");
  if (gene_letters(p2).empty()) return refused("P2 must be letter pairs such as AaBb (1 to 8 genes)");
  if (gene_letters(p2) != genes) return refused("P1 and P2 must name the same genes in the same order");
  double dominant = 1.0;
  double recessive = 1.0;
  for (std::size_t k = 0; k < genes.size(); ++k) {
    if (!charge(1)) return core::ProcedureDeclined{};
    const double both_small = small_allele_share(p1, k) * small_allele_share(p2, k);
    dominant *= 1.0 - both_small;
    recessive *= both_small;
  }
  return answered({{"dominant_share", number_value(dominant)}, {"recessive_share", number_value(recessive)}});
}

}  // namespace ob::synthetic
