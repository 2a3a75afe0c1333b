/*
 * Sorts the powers of one base as lists of small integers, after ranking the distinct terms of
 * their exponents once with expr_cmp. Terms are added first, then powers that name them by id, and
 * place comes last. ranks_ holds the powers' lists end to end, each found by its start and count.
 * It contains ids until rank_terms overwrites them with ranks, so place can run only once on an
 * object.
 */
#include "symbolic/power_order.h"

#include <algorithm>
#include <numeric>

#include "symbolic/digit_sort.h"

namespace ob::sym {

PowerOrder::PowerOrder(std::size_t most_powers, std::size_t most_terms) {
  powers_.reserve(most_powers);
  ranks_.reserve(most_powers * most_terms);
}

std::uint32_t PowerOrder::add_term(Expr term) {
  terms_.push_back(std::move(term));
  return static_cast<std::uint32_t>(terms_.size() - 1);
}

void PowerOrder::add_power(std::uint32_t factor, const Expr& power, const Expr& base, const Expr& exponent,
                           const std::vector<std::uint32_t>& term_ids) {
  // A sum of one term is that term: it then compares as the term, which must be no sum.
  if (exponent.is(ExprKind::Add) != (term_ids.size() > 1)) return;
  // Group 0 is never stored. The form is accepted only when the power holds the very nodes passed
  // in; a power that make_pow rewrote fails both tests and is dropped.
  std::uint32_t group = 0;
  if (power.is_func(FuncKind::Exp) && power.argument().same_node(exponent)) {
    group = 1;
  } else if (power.is(ExprKind::Pow) && power.base().same_node(base) &&
             power.exponent().same_node(exponent)) {
    group = 2;
  } else {
    return;
  }
  powers_.push_back({factor, group, exponent.kind(), static_cast<std::uint32_t>(ranks_.size()),
                     static_cast<std::uint32_t>(term_ids.size())});
  ranks_.insert(ranks_.end(), term_ids.begin(), term_ids.end());
}

std::uint32_t PowerOrder::rank_terms() {
  std::vector<std::uint32_t> order(terms_.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return expr_cmp(terms_[a], terms_[b]) < 0; });
  std::vector<std::uint32_t> rank_of(terms_.size());
  std::uint32_t ranks = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Equal terms added under different ids must share a rank, or equal exponents would look
    // different. Sorted terms a, a, b get ranks 0, 0, 1, and the count returned is 2.
    if (i == 0 || expr_cmp(terms_[order[i - 1]], terms_[order[i]]) != 0) ++ranks;
    rank_of[order[i]] = ranks - 1;
  }
  for (std::uint32_t& r : ranks_) r = rank_of[r];
  // Sorting has to follow the replacement, since ids say nothing about order. With rank_of = [2,
  // 0, 1], the ids [2, 0] become [1, 2] and then stay as they are.
  for (const Power& p : powers_) std::sort(ranks_.begin() + p.start, ranks_.begin() + p.start + p.count);
  return ranks;
}

bool PowerOrder::same(const Power& a, const Power& b) const {
  const auto x = ranks_.begin() + a.start;
  // The counts are compared before the lists, so the second range is as long as the first.
  return a.group == b.group && a.exponent_kind == b.exponent_kind && a.count == b.count &&
         std::equal(x, x + a.count, ranks_.begin() + b.start);
}

void PowerOrder::place(std::vector<KnownOrder>& known, std::uint32_t first_group) {
  const std::uint32_t ranks = rank_terms();
  std::uint32_t longest = 0;
  for (const Power& p : powers_) longest = std::max(longest, p.count);
  // By the term ranks, then (each pass stable) the exponent's kind, then the form.
  std::vector<std::uint32_t> order(powers_.size());
  std::iota(order.begin(), order.end(), 0);
  sort_by_digit_lists(
      order, ranks, longest, [&](std::uint32_t i) { return powers_[i].count; },
      [&](std::uint32_t i, std::uint32_t j) { return ranks_[powers_[i].start + j]; });
  sort_by_digit(order, kExprKinds,
                [&](std::uint32_t i) { return static_cast<std::uint32_t>(powers_[i].exponent_kind); });
  // The last stable pass weighs most, so the form decides first, then the exponent's kind, then
  // the ranks.
  sort_by_digit(order, 3, [&](std::uint32_t i) { return powers_[i].group; });
  // The powers were added in the order of their factors.
  if (!powers_.empty() && known.size() <= powers_.back().factor) known.resize(powers_.back().factor + 1);
  std::uint32_t place = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Power& p = powers_[order[i]];
    // Equal neighbours share a place and each change moves on by one: sorted powers A, A, B get 0,
    // 0, 1. The numbering continues across the two groups.
    if (i > 0 && !same(powers_[order[i - 1]], p)) ++place;
    known[p.factor] = {first_group + p.group, place};
  }
}

}  // namespace ob::sym
