#include "symbolic/sum_of_products.h"

#include <algorithm>
#include <numeric>
#include <span>

#include "symbolic/digit_sort.h"

namespace ob::sym {
namespace {

// The factors in expr_cmp's order, equal ones once, and each factor's place among them.
struct FactorRanks {
  std::vector<std::uint32_t> of_factor;
  std::vector<std::uint32_t> factor_of_rank;
};

FactorRanks rank_factors(const FactorTable& table) {
  const ExprList& factors = table.factors;
  const std::vector<KnownOrder>& known = table.known_order;
  // expr_cmp's order, read from the known places where two factors share a group: hundreds of
  // thousands of an expansion's powers of e then compare as integers, not as nested sums.
  const auto compare = [&](std::uint32_t a, std::uint32_t b) {
    if (a < known.size() && b < known.size() && known[a].group != 0 && known[a].group == known[b].group)
      return known[a].place <=> known[b].place;
    return expr_cmp(factors[a], factors[b]);
  };
  std::vector<std::uint32_t> order(factors.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
  FactorRanks ranks{std::vector<std::uint32_t>(factors.size()), {}};
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i == 0 || compare(order[i - 1], order[i]) != 0) ranks.factor_of_rank.push_back(order[i]);
    ranks.of_factor[order[i]] = static_cast<std::uint32_t>(ranks.factor_of_rank.size() - 1);
  }
  return ranks;
}

}  // namespace

Expr sum_of_distinct_products(FactorTable table) {
  const FactorRanks ranks = rank_factors(table);
  const std::size_t count = table.starts.size() - 1;
  const auto factor = [&](std::uint32_t rank) -> const Expr& {
    return table.factors[ranks.factor_of_rank[rank]];
  };
  // Each product becomes its factors' ranks, ascending as make_mul sorts them, and its kind (a
  // single factor is a product of its own kind): products then compare as expr_cmp compares
  // them, by kind and then by their factor lists.
  std::vector<std::uint32_t>& product_ranks = table.factor_indices;
  for (std::uint32_t& f : product_ranks) f = ranks.of_factor[f];
  const auto ranks_of = [&](std::size_t i) {
    return std::span(product_ranks).subspan(table.starts[i], table.starts[i + 1] - table.starts[i]);
  };
  std::vector<ExprKind> kinds(count);
  std::uint32_t longest = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto own = ranks_of(i);
    std::sort(own.begin(), own.end());
    kinds[i] = own.size() == 1 ? factor(own.front()).kind() : ExprKind::Mul;
    longest = std::max(longest, static_cast<std::uint32_t>(own.size()));
  }
  std::vector<std::uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  sort_by_digit_lists(
      order, static_cast<std::uint32_t>(ranks.factor_of_rank.size()), longest,
      [&](std::uint32_t i) { return static_cast<std::uint32_t>(table.starts[i + 1] - table.starts[i]); },
      [&](std::uint32_t i, std::uint32_t j) { return product_ranks[table.starts[i] + j]; });
  sort_by_digit(order, kExprKinds, [&](std::uint32_t i) { return static_cast<std::uint32_t>(kinds[i]); });
  ExprList terms;
  terms.reserve(count);
  for (std::uint32_t i : order) {
    const auto own = ranks_of(i);
    if (own.size() == 1) {
      terms.push_back(factor(own.front()));
      continue;
    }
    ExprList factors;
    factors.reserve(own.size());
    for (std::uint32_t rank : own) factors.push_back(factor(rank));
    terms.push_back(Expr::mul_node(std::move(factors)));
  }
  if (terms.empty()) return Expr::integer(0);
  if (terms.size() == 1) return terms.front();
  return Expr::add_node(std::move(terms));
}

}  // namespace ob::sym
