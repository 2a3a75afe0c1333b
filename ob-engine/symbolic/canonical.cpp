/*
 * Sums and products are brought to one normal form here. make_add and make_mul share the same
 * stages: flatten nested nodes, settle nan and complex infinity, fold plain numbers into one
 * Rational, group the other members by key through Groups, rebuild each group, then sort and wrap
 * the result in a node. They call each other: make_mul adds up exponents with make_add, while a
 * coefficient distributed over a sum goes back through make_mul_pair term by term. The
 * subtraction, negation and division helpers only rephrase their operation as one of these two.
 */
#include "symbolic/canonical.h"

#include <algorithm>
#include <unordered_map>

#include "symbolic/powers.h"

namespace ob::sym {
namespace {

bool any_is(const ExprList& members, ExprKind kind) {
  return std::any_of(members.begin(), members.end(), [&](const Expr& m) { return m.is(kind); });
}

// Every member of the given kind replaced by its own members.
ExprList flatten(ExprList members, ExprKind kind) {
  // Only one level is opened, so this relies on nested nodes holding no member of their own kind.
  if (!any_is(members, kind)) return members;
  ExprList flat;
  flat.reserve(members.size() * 2);
  for (Expr& m : members) {
    if (m.is(kind)) {
      flat.insert(flat.end(), m.operands().begin(), m.operands().end());
    } else {
      flat.push_back(std::move(m));
    }
  }
  return flat;
}

// Up to this size members are insertion sorted in place; above it Groups first merges by hash and
// larger lists go to std::stable_sort.
constexpr std::size_t kFewMembers = 16;

// A stable sort that allocates nothing.
template <class T, class Less>
void insertion_sort(std::vector<T>& items, Less less) {
  for (std::size_t i = 1; i < items.size(); ++i) {
    // The strict comparison never swaps equal items, which is what makes the sort stable.
    for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
  }
}

void sort_members(ExprList& members) {
  if (members.size() <= kFewMembers) {
    insertion_sort(members, ExprLess{});
  } else {
    std::stable_sort(members.begin(), members.end(), ExprLess{});
  }
}

// A one-factor product's coefficient times the sum is distributed: 2*(x + 1) is 2*x + 2.
Expr distribute(const Rational& c, const Expr& sum) {
  ExprList terms;
  terms.reserve(sum.operands().size());
  // Each term goes through make_mul_pair because it may carry its own coefficient: 2*(3*x + 1)
  // becomes 6*x + 2, not a product nested in a product.
  for (const Expr& t : sum.operands()) terms.push_back(make_mul_pair(Expr::number(c), t));
  return make_add(std::move(terms));
}

// Members grouped by a key expression in ascending expr_cmp order: sums group terms by their
// rest, products factors by their base. The members are collected, then sorted once and equal
// keys merged, so n members cost n log n comparisons however many groups there are.
template <class Value>
class Groups {
 public:
  using Entry = std::pair<Expr, Value>;

  explicit Groups(std::size_t capacity) { entries_.reserve(capacity); }
  void add(Expr key, Value value) { entries_.emplace_back(std::move(key), std::move(value)); }
  // The groups, each key once (as first met) with its values folded by merge(into, from).
  template <class Merge>
  std::vector<Entry>& merged(Merge merge) {
    // Merging can shrink the list a lot, so the size is tested again below: 1000 entries with 3
    // distinct keys are sorted as 3.
    if (entries_.size() > kFewMembers) merge_equal_keys(merge);
    const auto less = [](const Entry& a, const Entry& b) { return expr_cmp(a.first, b.first) < 0; };
    // Most sums and products have a few members: sorted in place, without the merge buffer.
    if (entries_.size() <= kFewMembers) {
      insertion_sort(entries_, less);
    } else {
      std::stable_sort(entries_.begin(), entries_.end(), less);
    }
    // Sorting has put equal keys next to each other, so comparing with the last kept entry finds
    // every repeat. This needs expr_cmp and expr_eq to agree on which keys are equal.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (kept > 0 && expr_eq(entries_[kept - 1].first, entries_[i].first)) {
        merge(entries_[kept - 1].second, std::move(entries_[i].second));
      } else if (kept++ != i) {
        // Reached only once a merge has left a gap, which avoids moving an entry onto itself. For
        // keys a, a, b the second a is folded into slot 0 and b moves from slot 2 to slot 1.
        entries_[kept - 1] = std::move(entries_[i]);
      }
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    return entries_;
  }

 private:
  // Equal keys merged into the first met, found by their hashes: a long sum of few distinct
  // terms then sorts only those, and comparisons of whole terms are the costly part.
  template <class Merge>
  void merge_equal_keys(Merge merge) {
    // A multimap, since different keys may share a hash; expr_eq below decides among the
    // candidates. The stored indices stay valid because a kept entry is not moved again during
    // this pass.
    std::unordered_multimap<std::size_t, std::size_t> first_of;  // hash -> index in `kept`
    first_of.reserve(entries_.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const std::size_t hash = expr_hash(entries_[i].first);
      const auto [begin, end] = first_of.equal_range(hash);
      const auto same = std::find_if(
          begin, end, [&](const auto& at) { return expr_eq(entries_[at.second].first, entries_[i].first); });
      if (same != end) {
        merge(entries_[same->second].second, std::move(entries_[i].second));
        continue;
      }
      first_of.emplace(hash, kept);
      // `kept` never exceeds i, so this cannot overwrite an entry that is still to be read.
      if (kept != i) entries_[kept] = std::move(entries_[i]);
      ++kept;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
  }

  std::vector<Entry> entries_;
};

// The exponents met for one base: most bases have one, kept without a list.
struct Exponents {
  // Equals 1 plus the size of `more`; add() has to keep the two in step.
  std::size_t count = 0;
  Expr first;
  ExprList more;

  explicit Exponents(Expr e) : count(1), first(std::move(e)) {}
  void add(Exponents other) {
    more.push_back(std::move(other.first));
    for (Expr& e : other.more) more.push_back(std::move(e));
    count += other.count;
  }
  // Call this once: with several exponents it moves them out. Collecting them first means one
  // make_add per base instead of one per factor, so x**2 * x * x**3 sums [2, 1, 3] to 6 in a
  // single call.
  Expr sum() {
    if (count == 1) return first;
    more.insert(more.begin(), std::move(first));
    return make_add(std::move(more));
  }
};

bool all_numbers(const ExprList& members) {
  return std::all_of(members.begin(), members.end(), [](const Expr& m) { return m.is_number(); });
}

}  // namespace

// exp(x) and exp(2*x) both come back under the base e, with exponents x and 2*x, so make_mul
// merges them into one power with exponent 3*x.
std::pair<Expr, Expr> base_and_exponent(const Expr& factor) {
  if (factor.is_func(FuncKind::Exp)) return {Expr::e(), factor.argument()};
  if (factor.is(ExprKind::Pow)) return {factor.base(), factor.exponent()};
  return {factor, Expr::integer(1)};
}

std::pair<Rational, Expr> split_coefficient(const Expr& t) {
  if (t.is_number()) return {t.number_value(), Expr::integer(1)};
  // Only a number in first place is recognised, which is why make_mul and scale_term put the
  // coefficient there.
  if (t.is(ExprKind::Mul) && t.operands().front().is_number()) {
    const ExprList& factors = t.operands();
    // The lone remaining factor is returned bare, not as a one-member product; otherwise 3*x would
    // have a different key from x and the two would not merge.
    if (factors.size() == 2) return {factors[0].number_value(), factors[1]};
    return {factors[0].number_value(), Expr::mul_node(ExprList(factors.begin() + 1, factors.end()))};
  }
  return {Rational(1), t};
}

Expr scale_term(const Rational& c, Expr t) {
  if (sgn(c) == 0) return Expr::integer(0);
  if (t.is_one()) return Expr::number(c);
  if (c == 1) return t;
  if (t.is(ExprKind::Add)) return distribute(c, t);
  ExprList factors;
  if (t.is(ExprKind::Mul)) {
    factors.reserve(t.operands().size() + 1);
    // The factors of t are copied behind c unchanged, so t must not have a leading number of its
    // own. The rests from split_coefficient meet this.
    factors.push_back(Expr::number(c));
    factors.insert(factors.end(), t.operands().begin(), t.operands().end());
  } else {
    factors = {Expr::number(c), std::move(t)};
  }
  return Expr::mul_node(std::move(factors));
}

Expr make_add(ExprList terms) {
  terms = flatten(std::move(terms), ExprKind::Add);
  if (any_is(terms, ExprKind::NaN)) return Expr::nan();
  const auto infinities = std::count_if(terms.begin(), terms.end(),
                                        [](const Expr& t) { return t.is(ExprKind::ComplexInfinity); });
  // Two infinities have no defined sum, while a single one absorbs every finite term.
  if (infinities >= 2) return Expr::nan();
  if (infinities == 1) return Expr::complex_infinity();

  Rational constant(0);
  // An empty list also passes this test and returns the 0 that constant starts with.
  if (all_numbers(terms)) {
    for (const Expr& t : terms) constant += t.number_value();
    return Expr::number(std::move(constant));
  }
  Groups<Rational> groups(terms.size());
  for (const Expr& t : terms) {
    if (t.is_number()) {
      constant += t.number_value();
      continue;
    }
    // For x + 2*x the entries are (x, 1) and (x, 2), which merge to (x, 3) and are rebuilt as 3*x.
    auto [c, rest] = split_coefficient(t);
    groups.add(std::move(rest), std::move(c));
  }
  auto& merged = groups.merged([](Rational& into, Rational from) { into += from; });
  ExprList collected;
  collected.reserve(merged.size() + 1);
  if (sgn(constant) != 0) collected.push_back(Expr::number(constant));
  for (auto& [rest, c] : merged) {
    // Terms that cancel, as in x - x, end with coefficient 0 and are dropped here; if nothing else
    // is left the sum is 0.
    if (sgn(c) != 0) collected.push_back(scale_term(c, rest));
  }
  if (collected.empty()) return Expr::integer(0);
  if (collected.size() == 1) return collected.front();
  // The groups are ordered by their rests without coefficients, so the finished terms need a sort
  // of their own.
  sort_members(collected);
  return Expr::add_node(std::move(collected));
}

Expr make_mul(ExprList factors) {
  factors = flatten(std::move(factors), ExprKind::Mul);
  if (any_is(factors, ExprKind::NaN)) return Expr::nan();
  // Worked out before the infinity test because 0 times complex infinity is nan, whereas 0 times
  // other factors is 0.
  const bool has_zero =
      std::any_of(factors.begin(), factors.end(), [](const Expr& f) { return f.is_zero(); });
  if (any_is(factors, ExprKind::ComplexInfinity)) return has_zero ? Expr::nan() : Expr::complex_infinity();
  if (has_zero) return Expr::integer(0);

  Rational coefficient(1);
  Groups<Exponents> exponents_of(factors.size());
  for (const Expr& f : factors) {
    if (f.is_number()) {
      coefficient *= f.number_value();
      continue;
    }
    auto [base, exponent] = base_and_exponent(f);
    exponents_of.add(std::move(base), Exponents(std::move(exponent)));
  }
  auto& merged = exponents_of.merged([](Exponents& into, Exponents from) { into.add(std::move(from)); });
  ExprList kept;
  kept.reserve(merged.size());
  for (auto& [base, exponents] : merged) {
    // A merged power need not remain a power. With 2**(1/2) met twice the exponents sum to 1 and
    // the result is a number, which belongs in the coefficient.
    Expr p = make_pow(base, exponents.sum());
    if (p.is_number()) {
      coefficient *= p.number_value();
    } else if (p.is(ExprKind::Mul)) {
      // The factors are spread out so that no product ends up nested inside the new one.
      for (const Expr& m : p.operands()) {
        if (m.is_number()) {
          coefficient *= m.number_value();
        } else {
          kept.push_back(m);
        }
      }
    } else if (p.is(ExprKind::ComplexInfinity)) {
      return p;
    } else {
      kept.push_back(std::move(p));
    }
  }
  if (sgn(coefficient) == 0) return Expr::integer(0);
  sort_members(kept);
  if (kept.empty()) return Expr::number(std::move(coefficient));
  // Only a lone sum takes the coefficient into its terms; in 2*y*(x + 1) the sum stays whole.
  if (kept.size() == 1) {
    if (coefficient == 1) return kept.front();
    if (kept.front().is(ExprKind::Add)) return distribute(coefficient, kept.front());
  }
  // Inserted after the sort, so the number is in front whatever order expr_cmp gives;
  // split_coefficient depends on it.
  if (coefficient != 1) kept.insert(kept.begin(), Expr::number(std::move(coefficient)));
  return Expr::mul_node(std::move(kept));
}

Expr make_mul_pair(Expr a, Expr b) {
  return make_mul({std::move(a), std::move(b)});
}

Expr expr_add2(Expr a, Expr b) {
  return make_add({std::move(a), std::move(b)});
}

Expr expr_sub2(Expr a, Expr b) {
  // The negated operand reaches make_add with its coefficient's sign flipped, so equal terms of a
  // and b cancel there.
  return make_add({std::move(a), sym_neg(std::move(b))});
}

Expr sym_neg(Expr a) {
  return make_mul_pair(Expr::integer(-1), std::move(a));
}

Expr sym_div(Expr a, Expr b) {
  // When a and b are both zero, make_mul meets 0 beside complex infinity and the quotient is nan.
  return make_mul_pair(std::move(a), make_pow(std::move(b), Expr::integer(-1)));
}

}  // namespace ob::sym
