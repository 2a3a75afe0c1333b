#include "symbolic/monomial_product.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <unordered_map>
#include <utility>

#include "symbolic/canonical.h"
#include "symbolic/power_order.h"
#include "symbolic/powers.h"
#include "symbolic/sum_of_products.h"

namespace ob::sym {
namespace {

// Products with an exponent beyond this (as a whole number over its coordinate's denominator)
// stay on the expression path, so that sums of two exponents cannot overflow; so do exponents
// whose denominators need more than kMaxDenominator.
constexpr std::int64_t kMaxExponent = std::int64_t{1} << 61;
constexpr std::int64_t kMaxDenominator = std::int64_t{1} << 20;

// Bases whose every power make_pow leaves as that power: symbols, pi and functions other than
// exp and Abs.
bool is_plain_atom(const Expr& e) {
  if (e.is(ExprKind::Symbol) || e.is(ExprKind::Pi)) return true;
  return e.is(ExprKind::Func) && !e.is_func(FuncKind::Exp) && !e.is_func(FuncKind::Abs);
}

// An exponent's terms as (rest, rational), the number's rest being 1; nothing when a term's
// rest is not one a canonical sum keeps apart.
std::optional<std::vector<std::pair<Expr, Rational>>> exponent_terms(const Expr& c) {
  const ExprList single{c};
  const ExprList& terms = c.is(ExprKind::Add) ? c.operands() : single;
  std::vector<std::pair<Expr, Rational>> out;
  out.reserve(terms.size());
  for (const Expr& t : terms) {
    if (t.is_number()) {
      out.emplace_back(Expr::integer(1), t.number_value());
      continue;
    }
    auto [value, rest] = split_coefficient(t);
    if (rest.is(ExprKind::Add) || rest.is(ExprKind::NaN) || rest.is(ExprKind::ComplexInfinity))
      return std::nullopt;
    out.emplace_back(std::move(rest), std::move(value));
  }
  return out;
}

// The canonical sum of terms with distinct rests: make_add would only sort them.
Expr sum_of_distinct(ExprList terms) {
  if (terms.empty()) return Expr::integer(0);
  if (terms.size() == 1) return terms.front();
  std::sort(terms.begin(), terms.end(), ExprLess{});
  return Expr::add_node(std::move(terms));
}

std::uint64_t hash_of(const std::int64_t* exponents, std::size_t width) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  for (std::size_t k = 0; k < width; ++k) {
    h ^= static_cast<std::uint64_t>(exponents[k]);
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  return h;
}

// Where each distinct exponent list of a product's terms (or of a base's powers) is: open
// addressing over the term indices, the lists themselves staying in one flat table. The slots
// are laid out for the terms expected and double as they fill beyond, so that a base with few
// distinct powers among many terms keeps a small index.
class TermIndex {
 public:
  explicit TermIndex(std::size_t expected_terms = 0) {
    std::size_t capacity = 16;
    while (capacity < 2 * expected_terms) capacity *= 2;
    slots_.assign(capacity, kEmpty);
  }
  // The index of the term with these exponents among `exponents` (width per term), or
  // `next` entered as its index when there is none yet.
  std::size_t find_or_add(const std::int64_t* key, std::size_t width,
                          const std::vector<std::int64_t>& exponents, std::size_t next) {
    if (2 * (count_ + 1) > slots_.size()) grow(width, exponents);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash_of(key, width) & mask;; at = (at + 1) & mask) {
      if (slots_[at] == kEmpty) {
        slots_[at] = static_cast<std::uint32_t>(next);
        ++count_;
        return next;
      }
      if (std::equal(key, key + width, exponents.begin() + static_cast<std::ptrdiff_t>(slots_[at] * width))) {
        return slots_[at];
      }
    }
  }

 private:
  static constexpr std::uint32_t kEmpty = static_cast<std::uint32_t>(-1);

  void grow(std::size_t width, const std::vector<std::int64_t>& exponents) {
    std::vector<std::uint32_t> old(2 * slots_.size(), kEmpty);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint32_t term : old) {
      if (term == kEmpty) continue;
      std::size_t at = hash_of(exponents.data() + static_cast<std::size_t>(term) * width, width) & mask;
      while (slots_[at] != kEmpty) at = (at + 1) & mask;
      slots_[at] = term;
    }
  }

  std::vector<std::uint32_t> slots_;
  std::size_t count_ = 0;
};

// No power of a base in a term.
constexpr std::uint32_t kNoFactor = static_cast<std::uint32_t>(-1);

struct RationalHash {
  std::size_t operator()(const Rational& q) const {
    const mpz_srcptr parts[] = {mpq_numref(q.get_mpq_t()), mpq_denref(q.get_mpq_t())};
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (mpz_srcptr part : parts) {
      h = (h ^ static_cast<std::uint64_t>(mpz_sgn(part) + 1)) * 0xBF58476D1CE4E5B9ull;
      for (std::size_t i = 0; i < mpz_size(part); ++i) {
        h = (h ^ static_cast<std::uint64_t>(mpz_getlimbn(part, static_cast<mp_size_t>(i)))) *
            0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
      }
    }
    return static_cast<std::size_t>(h);
  }
};

// Integer coefficients multiply and add as integers: the rational operations would look for
// common factors with the denominators 1 of every pair, which costs as much as the product.
void multiply_coefficients(Rational& out, const Rational& a, const Rational& b, bool integers) {
  if (integers) {
    mpz_mul(mpq_numref(out.get_mpq_t()), mpq_numref(a.get_mpq_t()), mpq_numref(b.get_mpq_t()));
  } else {
    mpq_mul(out.get_mpq_t(), a.get_mpq_t(), b.get_mpq_t());
  }
}

void add_coefficient(Rational& sum, const Rational& term, bool integers) {
  if (integers) {
    mpz_add(mpq_numref(sum.get_mpq_t()), mpq_numref(sum.get_mpq_t()), mpq_numref(term.get_mpq_t()));
  } else {
    sum += term;
  }
}

// The greatest common divisor of integer coefficients.
BigInt content(const std::vector<Rational>& coefficients) {
  BigInt g(0);
  for (const Rational& c : coefficients) {
    mpz_gcd(g.get_mpz_t(), g.get_mpz_t(), c.get_num().get_mpz_t());
    if (g == 1) break;
  }
  return g == 0 ? BigInt(1) : g;
}

// The coefficients divided by their content; nothing to divide when it is 1.
std::vector<Rational> divided(const std::vector<Rational>& coefficients, const BigInt& content) {
  std::vector<Rational> out;
  if (content == 1) return out;
  out.reserve(coefficients.size());
  for (const Rational& c : coefficients) {
    BigInt q;
    mpz_divexact(q.get_mpz_t(), c.get_num().get_mpz_t(), content.get_mpz_t());
    out.emplace_back(q);
  }
  return out;
}

}  // namespace

bool MonomialSum::integer_coefficients(const MonomialSum& m) {
  return std::all_of(m.coefficients_.begin(), m.coefficients_.end(),
                     [](const Rational& c) { return c.get_den() == 1; });
}

std::size_t MonomialSum::base_index(const Expr& base) {
  for (std::size_t i = 0; i < bases_.size(); ++i) {
    if (expr_eq(bases_[i], base)) return i;
  }
  bases_.push_back(base);
  return bases_.size() - 1;
}

std::size_t MonomialSum::coordinate_index(std::size_t base, const Expr& rest) {
  for (std::size_t i = 0; i < coordinates_.size(); ++i) {
    if (coordinates_[i].base == base && expr_eq(coordinates_[i].rest, rest)) return i;
  }
  coordinates_.push_back(Coordinate{base, rest, 1});
  return coordinates_.size() - 1;
}

std::vector<std::vector<std::size_t>> MonomialSum::coordinates_by_base() const {
  std::vector<std::vector<std::size_t>> by_base(bases_.size());
  for (std::size_t k = 0; k < coordinates_.size(); ++k) by_base[coordinates_[k].base].push_back(k);
  return by_base;
}

std::optional<MonomialSum::SparseTerm> MonomialSum::read_term(const Expr& t) {
  SparseTerm term;
  const ExprList single{t};
  const ExprList& factors = t.is(ExprKind::Mul) ? t.operands() : single;
  for (const Expr& f : factors) {
    if (f.is_number()) {
      term.coefficient *= f.number_value();
      continue;
    }
    // A sum as a factor (its power 1) is distributed by a coefficient, so it is no monomial's
    // factor; nor is a product or an undefined value.
    if (f.is(ExprKind::Add) || f.is(ExprKind::Mul) || f.is(ExprKind::NaN) ||
        f.is(ExprKind::ComplexInfinity)) {
      return std::nullopt;
    }
    const auto [base, exponent] = base_and_exponent(f);
    const auto terms = exponent_terms(exponent);
    if (!terms) return std::nullopt;
    BasePower power{base_index(base), {}};
    for (const auto& [rest, value] : *terms)
      power.exponent.emplace_back(coordinate_index(power.base, rest), value);
    std::sort(power.exponent.begin(), power.exponent.end(),
              [](const auto& p, const auto& q) { return p.first < q.first; });
    term.powers.push_back(std::move(power));
  }
  return term;
}

bool MonomialSum::lay_out(std::vector<SparseTerm> terms) {
  for (Coordinate& c : coordinates_) c.denominator = 1;
  for (const SparseTerm& term : terms) {
    for (std::size_t p = 0; p < term.powers.size(); ++p) {
      for (std::size_t q = 0; q < p; ++q) {
        if (term.powers[q].base == term.powers[p].base) return false;
      }
      for (const auto& [k, value] : term.powers[p].exponent) {
        BigInt d;
        mpz_lcm(d.get_mpz_t(), BigInt(coordinates_[k].denominator).get_mpz_t(), value.get_den_mpz_t());
        if (d > kMaxDenominator) return false;
        coordinates_[k].denominator = d.get_si();
      }
    }
  }
  const std::size_t width = coordinates_.size();
  coefficients_.clear();
  exponents_.clear();
  TermIndex index(terms.size());
  std::vector<std::int64_t> row(width);
  for (SparseTerm& term : terms) {
    std::fill(row.begin(), row.end(), 0);
    for (const BasePower& power : term.powers) {
      for (const auto& [k, value] : power.exponent) {
        const Rational whole = value * coordinates_[k].denominator;
        if (!whole.get_num().fits_slong_p() || std::abs(whole.get_num().get_si()) > kMaxExponent)
          return false;
        row[k] = whole.get_num().get_si();
      }
    }
    const std::size_t at = index.find_or_add(row.data(), width, exponents_, size());
    if (at == size()) {
      coefficients_.push_back(std::move(term.coefficient));
      exponents_.insert(exponents_.end(), row.begin(), row.end());
    } else {
      coefficients_[at] += term.coefficient;
    }
  }
  drop_zero_terms();
  return true;
}

MonomialSum::BasePower MonomialSum::power_in(const std::int64_t* row, std::size_t base,
                                             const std::vector<std::size_t>& coordinates) const {
  BasePower power{base, {}};
  for (std::size_t k : coordinates) {
    if (row[k] != 0) power.exponent.emplace_back(k, rational_from_ints(row[k], coordinates_[k].denominator));
  }
  return power;
}

Expr MonomialSum::power_expr(std::size_t base, ExprList exponent_terms) const {
  return make_pow(bases_[base], sum_of_distinct(std::move(exponent_terms)));
}

bool MonomialSum::keeps_power(const std::int64_t* row, std::size_t base,
                              const std::vector<std::size_t>& coordinates) const {
  if (is_plain_atom(bases_[base])) return true;
  const bool exp = bases_[base].is(ExprKind::E);
  for (std::size_t k : coordinates) {
    if (row[k] == 0) continue;
    if (exp && coordinates_[k].rest.is_func(FuncKind::Log)) return false;
    if (!exp && !coordinates_[k].rest.is_one()) return true;
  }
  return exp;
}

MonomialSum::PowerReading MonomialSum::read_power(const BasePower& power) {
  PowerReading reading;
  ExprList exponent_terms;
  for (const auto& [k, value] : power.exponent)
    exponent_terms.push_back(scale_term(value, coordinates_[k].rest));
  std::optional<SparseTerm> term = read_term(power_expr(power.base, std::move(exponent_terms)));
  if (!term) return reading;
  reading.readable = true;
  reading.same = term->coefficient == 1 && term->powers.size() == 1 && term->powers[0].base == power.base &&
                 term->powers[0].exponent == power.exponent;
  reading.term = std::move(*term);
  return reading;
}

void MonomialSum::reading_key(std::vector<std::int64_t>& key, const std::int64_t* row, std::size_t base,
                              const std::vector<std::size_t>& coordinates) {
  key.assign(1, static_cast<std::int64_t>(base));
  for (std::size_t k : coordinates) key.push_back(row[k]);
}

std::optional<bool> MonomialSum::read_changed_powers(PowerReadings& readings) {
  const std::size_t width = coordinates_.size();
  const auto by_base = coordinates_by_base();
  bool changed = false;
  std::vector<std::int64_t> key;
  for (std::size_t i = 0; i < size(); ++i) {
    const std::int64_t* row = exponents_.data() + i * width;
    for (std::size_t base = 0; base < by_base.size(); ++base) {
      const auto& coordinates = by_base[base];
      if (keeps_power(row, base, coordinates)) continue;
      reading_key(key, row, base, coordinates);
      if (std::all_of(key.begin() + 1, key.end(), [](std::int64_t e) { return e == 0; })) continue;
      auto at = readings.find(key);
      if (at == readings.end())
        at = readings.emplace(key, read_power(power_in(row, base, coordinates))).first;
      if (!at->second.readable) return std::nullopt;
      changed = changed || !at->second.same;
    }
  }
  // A reading that added a base or coordinate changed a power.
  return changed || coordinates_.size() != width || bases_.size() != by_base.size();
}

bool MonomialSum::normalise() {
  PowerReadings readings;
  const std::size_t width = coordinates_.size();
  const auto by_base = coordinates_by_base();
  const std::optional<bool> changed = read_changed_powers(readings);
  if (!changed) return false;
  if (!*changed) return true;
  std::vector<SparseTerm> terms;
  terms.reserve(size());
  std::vector<std::int64_t> key;
  for (std::size_t i = 0; i < size(); ++i) {
    const std::int64_t* row = exponents_.data() + i * width;
    SparseTerm term{coefficients_[i], {}};
    for (std::size_t base = 0; base < by_base.size(); ++base) {
      BasePower power = power_in(row, base, by_base[base]);
      if (power.exponent.empty()) continue;
      reading_key(key, row, base, by_base[base]);
      const auto at = readings.find(key);
      if (at == readings.end() || at->second.same) {
        term.powers.push_back(std::move(power));
        continue;
      }
      term.coefficient *= at->second.term.coefficient;
      term.powers.insert(term.powers.end(), at->second.term.powers.begin(), at->second.term.powers.end());
    }
    terms.push_back(std::move(term));
  }
  if (!lay_out(std::move(terms))) return false;
  // What make_pow gives is its own canonical power: read again, nothing changes.
  readings.clear();
  return read_changed_powers(readings) == std::optional<bool>(false);
}

std::optional<MonomialSum> MonomialSum::read(const Expr& e) {
  const ExprList single{e};
  const ExprList& terms = e.is(ExprKind::Add) ? e.operands() : single;
  MonomialSum sum;
  std::vector<SparseTerm> read;
  read.reserve(terms.size());
  for (const Expr& t : terms) {
    std::optional<SparseTerm> term = sum.read_term(t);
    if (!term) return std::nullopt;
    read.push_back(std::move(*term));
  }
  // A canonical expression's powers are make_pow's own: one that is not was not built by it.
  PowerReadings readings;
  if (!sum.lay_out(std::move(read)) || sum.read_changed_powers(readings) != std::optional<bool>(false))
    return std::nullopt;
  return sum;
}

std::optional<std::vector<std::int64_t>> MonomialSum::exponents_in(
    const MonomialSum& layout, const std::vector<std::size_t>& coordinate_in_layout) const {
  const std::size_t width = layout.coordinates_.size();
  std::vector<std::int64_t> out(size() * width, 0);
  for (std::size_t k = 0; k < coordinates_.size(); ++k) {
    const std::size_t to = coordinate_in_layout[k];
    const std::int64_t scale = layout.coordinates_[to].denominator / coordinates_[k].denominator;
    for (std::size_t i = 0; i < size(); ++i) {
      const std::int64_t e = exponents_of(i)[k];
      if (std::abs(e) > kMaxExponent / scale) return std::nullopt;
      out[i * width + to] = e * scale;
    }
  }
  return out;
}

rt::Result<std::optional<MonomialSum>> MonomialSum::product(const MonomialSum& a, const MonomialSum& b,
                                                            WorkBudget& work) {
  MonomialSum out;
  out.bases_ = a.bases_;
  out.coordinates_ = a.coordinates_;
  std::vector<std::size_t> a_coordinate(a.coordinates_.size());
  for (std::size_t k = 0; k < a_coordinate.size(); ++k) a_coordinate[k] = k;
  std::vector<std::size_t> b_coordinate;  // b's coordinate k is out's b_coordinate[k]
  for (const Coordinate& c : b.coordinates_) {
    const std::size_t k = out.coordinate_index(out.base_index(b.bases_[c.base]), c.rest);
    out.coordinates_[k].denominator = std::lcm(out.coordinates_[k].denominator, c.denominator);
    if (out.coordinates_[k].denominator > kMaxDenominator) return std::optional<MonomialSum>();
    b_coordinate.push_back(k);
  }
  const auto a_exponents = a.exponents_in(out, a_coordinate);
  const auto b_exponents = b.exponents_in(out, b_coordinate);
  if (!a_exponents || !b_exponents) return std::optional<MonomialSum>();
  const std::size_t width = out.coordinates_.size();
  // Reserved for the largest result, so that no coefficient or exponent is copied while the
  // table grows (what is reserved and never written is never touched).
  out.coefficients_.reserve(a.size() * b.size());
  out.exponents_.reserve(a.size() * b.size() * width);
  TermIndex index(a.size() * b.size());
  std::vector<std::int64_t> key(width);
  Rational pair_coefficient;
  const bool integers = integer_coefficients(a) && integer_coefficients(b);
  // Common integer factors are taken out of both sides and put back once per result term, so
  // that large shared factors are not multiplied once per pair.
  const BigInt a_content = integers ? content(a.coefficients_) : BigInt(1);
  const BigInt b_content = integers ? content(b.coefficients_) : BigInt(1);
  const std::vector<Rational> a_reduced = divided(a.coefficients_, a_content);
  const std::vector<Rational> b_reduced = divided(b.coefficients_, b_content);
  const std::vector<Rational>& a_coefficients = a_content == 1 ? a.coefficients_ : a_reduced;
  const std::vector<Rational>& b_coefficients = b_content == 1 ? b.coefficients_ : b_reduced;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::int64_t* ea = a_exponents->data() + i * width;
    for (std::size_t j = 0; j < b.size(); ++j) {
      const std::int64_t* eb = b_exponents->data() + j * width;
      for (std::size_t k = 0; k < width; ++k) key[k] = ea[k] + eb[k];
      multiply_coefficients(pair_coefficient, a_coefficients[i], b_coefficients[j], integers);
      const std::size_t at = index.find_or_add(key.data(), width, out.exponents_, out.size());
      if (at == out.size()) {
        out.coefficients_.push_back(pair_coefficient);
        out.exponents_.insert(out.exponents_.end(), key.begin(), key.end());
      } else {
        add_coefficient(out.coefficients_[at], pair_coefficient, integers);
      }
    }
  }
  const BigInt common = a_content * b_content;
  if (common != 1) {
    for (Rational& c : out.coefficients_) c.get_num() *= common;
  }
  out.drop_zero_terms();
  if (!out.normalise()) return std::optional<MonomialSum>();
  // Charged once the product is known to stay here: the pairs multiplied as expressions instead
  // take their steps there. The outcome is that of a step per pair.
  OB_CHECK(work.steps(static_cast<std::uint64_t>(a.size()) * b.size()));
  return std::optional<MonomialSum>(std::move(out));
}

bool MonomialSum::is_linear_in_distinct_atoms() const {
  const std::size_t width = coordinates_.size();
  std::vector<bool> seen(width + 1, false);  // entry width: the constant term
  for (std::size_t i = 0; i < size(); ++i) {
    if (sgn(coefficients_[i]) == 0) return false;
    const std::int64_t* e = exponents_of(i);
    std::size_t which = width;
    for (std::size_t k = 0; k < width; ++k) {
      if (e[k] == 0) continue;
      if (e[k] != coordinates_[k].denominator || which != width || !is_independent(coordinates_[k]))
        return false;
      which = k;
    }
    if (seen[which]) return false;
    seen[which] = true;
  }
  return true;
}

bool MonomialSum::is_independent(const Coordinate& c) const {
  const Expr& base = bases_[c.base];
  if (base.is(ExprKind::E)) return !c.rest.is_func(FuncKind::Log);
  return is_plain_atom(base) && c.rest.is_one();
}

void MonomialSum::drop_zero_terms() {
  const std::size_t width = coordinates_.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < size(); ++i) {
    if (sgn(coefficients_[i]) == 0) continue;
    if (kept != i) {
      coefficients_[kept] = std::move(coefficients_[i]);
      std::copy_n(exponents_of(i), width, exponents_.begin() + static_cast<std::ptrdiff_t>(kept * width));
    }
    ++kept;
  }
  if (kept == 0) {
    coefficients_.assign(1, Rational(0));
    exponents_.assign(width, 0);
    return;
  }
  coefficients_.resize(kept);
  exponents_.resize(kept * width);
}

std::vector<std::uint32_t> MonomialSum::power_factors(FactorTable& table) const {
  const auto by_base = coordinates_by_base();
  const std::size_t bases = bases_.size();
  std::vector<std::uint32_t> factor_of(size() * bases, kNoFactor);
  std::vector<std::int64_t> key;
  std::vector<std::uint32_t> term_ids;
  // Base by base, so that only one base's index of distinct exponents is held at a time.
  for (std::size_t base = 0; base < bases; ++base) {
    const std::vector<std::size_t>& coordinates = by_base[base];
    // Each coordinate's terms by value, as ids in the base's order of powers.
    std::vector<std::unordered_map<std::int64_t, std::uint32_t>> exponent_terms(coordinates.size());
    PowerOrder order(size(), coordinates.size());
    std::vector<std::int64_t> distinct_keys;
    distinct_keys.reserve(size() * coordinates.size());
    std::vector<std::uint32_t> factor_of_key;
    TermIndex index;
    for (std::size_t i = 0; i < size(); ++i) {
      if (sgn(coefficients_[i]) == 0) continue;
      const std::int64_t* row = exponents_of(i);
      key.clear();
      for (std::size_t k : coordinates) key.push_back(row[k]);
      if (std::all_of(key.begin(), key.end(), [](std::int64_t v) { return v == 0; })) continue;
      const std::size_t at = index.find_or_add(key.data(), key.size(), distinct_keys, factor_of_key.size());
      if (at == factor_of_key.size()) {
        distinct_keys.insert(distinct_keys.end(), key.begin(), key.end());
        ExprList terms;
        terms.reserve(coordinates.size());
        term_ids.clear();
        for (std::size_t j = 0; j < coordinates.size(); ++j) {
          if (key[j] == 0) continue;
          auto [id, is_new] = exponent_terms[j].try_emplace(key[j]);
          if (is_new) {
            const Coordinate& c = coordinates_[coordinates[j]];
            id->second = order.add_term(scale_term(rational_from_ints(key[j], c.denominator), c.rest));
          }
          term_ids.push_back(id->second);
          terms.push_back(order.term(id->second));
        }
        const Expr exponent = sum_of_distinct(std::move(terms));
        Expr power = make_pow(bases_[base], exponent);
        const auto factor = static_cast<std::uint32_t>(table.factors.size());
        order.add_power(factor, power, bases_[base], exponent, term_ids);
        table.factors.push_back(std::move(power));
        factor_of_key.push_back(factor);
      }
      factor_of[i * bases + base] = factor_of_key[at];
    }
    order.place(table.known_order, static_cast<std::uint32_t>(2 * base));
  }
  return factor_of;
}

FactorTable MonomialSum::factor_table() const {
  // Each base's power and each coefficient is made once and shared by every term that holds
  // it: the coefficients of an expanded power repeat, and a large result's memory is mostly
  // its nodes.
  FactorTable table;
  // Room for one base with a distinct power in every term, and as many coefficients.
  table.factors.reserve(2 * size());
  const std::vector<std::uint32_t> factor_of = power_factors(table);
  std::unordered_map<Rational, std::uint32_t, RationalHash> numbers;
  const auto number = [&](const Rational& c) {
    auto [at, is_new] = numbers.try_emplace(c);
    if (is_new) {
      table.factors.push_back(Expr::number(c));
      at->second = static_cast<std::uint32_t>(table.factors.size() - 1);
    }
    return at->second;
  };
  const std::size_t bases = bases_.size();
  table.factor_indices.reserve(size() * (bases + 1));
  table.starts.reserve(size() + 1);
  for (std::size_t i = 0; i < size(); ++i) {
    const Rational& c = coefficients_[i];
    if (sgn(c) == 0) continue;
    const std::size_t start = table.factor_indices.size();
    for (std::size_t base = 0; base < bases; ++base) {
      if (const std::uint32_t f = factor_of[i * bases + base]; f != kNoFactor)
        table.factor_indices.push_back(f);
    }
    // A coefficient of 1 is written only when it is the whole term.
    if (c != 1 || table.factor_indices.size() == start) table.factor_indices.push_back(number(c));
    table.starts.push_back(table.factor_indices.size());
  }
  return table;
}

Expr MonomialSum::to_expr() const {
  return sum_of_distinct_products(factor_table());
}

Expr MonomialSum::into_expr() && {
  FactorTable table = factor_table();
  // The table of exponents and coefficients is not needed while the terms are sorted.
  *this = MonomialSum();
  return sum_of_distinct_products(std::move(table));
}

}  // namespace ob::sym
