#include "symbolic/sum_of_products.h"

#include <algorithm>
#include <numeric>
#include <span>

namespace ob::sym {
namespace {

// Each factor's place in expr_cmp's order; equal factors share one.
std::vector<std::uint32_t> factor_ranks(const ExprList& factors) {
  std::vector<std::uint32_t> order(factors.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return expr_cmp(factors[a], factors[b]) < 0; });
  std::vector<std::uint32_t> ranks(factors.size());
  std::uint32_t rank = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && expr_cmp(factors[order[i - 1]], factors[order[i]]) != 0) ++rank;
    ranks[order[i]] = rank;
  }
  return ranks;
}

}  // namespace

Expr sum_of_distinct_products(FactorTable table) {
  const std::vector<std::uint32_t> ranks = factor_ranks(table.factors);
  const std::size_t count = table.starts.size() - 1;
  // Each product's factors by rank, then its key: its kind (a single factor is a product of its
  // own kind), then its factors' ranks, compared as expr_cmp compares products' factor lists.
  std::vector<std::uint32_t>& indices = table.factor_indices;
  std::vector<std::uint32_t> keys(indices.size());
  std::vector<ExprKind> kinds(count);
  const auto factors_of = [&](std::vector<std::uint32_t>& list, std::size_t i) {
    return std::span(list).subspan(table.starts[i], table.starts[i + 1] - table.starts[i]);
  };
  for (std::size_t i = 0; i < count; ++i) {
    auto own = factors_of(indices, i);
    std::sort(own.begin(), own.end(), [&](std::uint32_t a, std::uint32_t b) { return ranks[a] < ranks[b]; });
    std::transform(own.begin(), own.end(), factors_of(keys, i).begin(), [&](std::uint32_t f) { return ranks[f]; });
    kinds[i] = own.size() == 1 ? table.factors[own.front()].kind() : ExprKind::Mul;
  }
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (kinds[a] != kinds[b]) return kinds[a] < kinds[b];
    const auto x = factors_of(keys, a);
    const auto y = factors_of(keys, b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
  });
  ExprList terms;
  terms.reserve(count);
  for (std::size_t i : order) {
    const auto own = factors_of(indices, i);
    if (own.size() == 1) {
      terms.push_back(table.factors[own.front()]);
      continue;
    }
    ExprList factors;
    factors.reserve(own.size());
    for (std::uint32_t f : own) factors.push_back(table.factors[f]);
    terms.push_back(Expr::mul_node(std::move(factors)));
  }
  if (terms.empty()) return Expr::integer(0);
  if (terms.size() == 1) return terms.front();
  return Expr::add_node(std::move(terms));
}

}  // namespace ob::sym
