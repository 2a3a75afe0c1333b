#include "symbolic/monomial_product.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <utility>

namespace ob::sym {
namespace {

// Exponents beyond this stay on the expression path, so that sums of them cannot overflow.
constexpr std::int64_t kMaxAtomExponent = std::int64_t{1} << 40;

// Expressions that the canonical product keeps apart: their whole powers are plain power
// nodes, and no two of them share a base (exp shares e's, Abs of an even power drops out).
bool is_atom(const Expr& e) {
  if (e.is(ExprKind::Symbol) || e.is(ExprKind::Pi)) return true;
  return e.is(ExprKind::Func) && !e.is_func(FuncKind::Exp) && !e.is_func(FuncKind::Abs);
}

// The atom's index in the list, appended when new.
std::size_t index_of(ExprList& atoms, const Expr& atom) {
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    if (expr_eq(atoms[i], atom)) return i;
  }
  atoms.push_back(atom);
  return atoms.size() - 1;
}

struct AtomPower {
  std::size_t atom = 0;
  std::int64_t exponent = 0;
};

struct SparseTerm {
  Rational coefficient{1};
  std::vector<AtomPower> powers;
};

// A product factor as an atom's whole power, or nothing.
std::optional<AtomPower> read_factor(const Expr& f, ExprList& atoms) {
  if (is_atom(f)) return AtomPower{index_of(atoms, f), 1};
  if (!f.is(ExprKind::Pow) || !is_atom(f.base()) || !f.exponent().is_integer()) return std::nullopt;
  const BigInt& n = f.exponent().number_value().get_num();
  if (!n.fits_slong_p() || std::abs(n.get_si()) > kMaxAtomExponent) return std::nullopt;
  return AtomPower{index_of(atoms, f.base()), n.get_si()};
}

std::optional<SparseTerm> read_term(const Expr& t, ExprList& atoms) {
  SparseTerm term;
  const ExprList single{t};
  const ExprList& factors = t.is(ExprKind::Mul) ? t.operands() : single;
  for (const Expr& f : factors) {
    if (f.is_number()) {
      term.coefficient *= f.number_value();
      continue;
    }
    const std::optional<AtomPower> power = read_factor(f, atoms);
    if (!power) return std::nullopt;
    term.powers.push_back(*power);
  }
  return term;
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

// Where each distinct exponent list of a product's terms is: open addressing over the term
// indices, the lists themselves staying in the product's one flat table.
class TermIndex {
 public:
  explicit TermIndex(std::size_t most_terms) {
    std::size_t capacity = 16;
    while (capacity < 2 * most_terms) capacity *= 2;
    slots_.assign(capacity, kEmpty);
  }
  // The index of the term with these exponents among `exponents` (width per term), or
  // `next` entered as its index when there is none yet.
  std::size_t find_or_add(const std::int64_t* key, std::size_t width, const std::vector<std::int64_t>& exponents,
                          std::size_t next) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash_of(key, width) & mask;; at = (at + 1) & mask) {
      if (slots_[at] == kEmpty) {
        slots_[at] = next;
        return next;
      }
      if (std::equal(key, key + width, exponents.begin() + static_cast<std::ptrdiff_t>(slots_[at] * width))) {
        return slots_[at];
      }
    }
  }

 private:
  static constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);
  std::vector<std::size_t> slots_;
};

struct RationalHash {
  std::size_t operator()(const Rational& q) const {
    const mpz_srcptr parts[] = {mpq_numref(q.get_mpq_t()), mpq_denref(q.get_mpq_t())};
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (mpz_srcptr part : parts) {
      h = (h ^ static_cast<std::uint64_t>(mpz_sgn(part) + 1)) * 0xBF58476D1CE4E5B9ull;
      for (std::size_t i = 0; i < mpz_size(part); ++i) {
        h = (h ^ static_cast<std::uint64_t>(mpz_getlimbn(part, static_cast<mp_size_t>(i)))) * 0xBF58476D1CE4E5B9ull;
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

std::optional<MonomialSum> MonomialSum::read(const Expr& e) {
  const ExprList single{e};
  const ExprList& terms = e.is(ExprKind::Add) ? e.operands() : single;
  MonomialSum sum;
  std::vector<SparseTerm> read;
  read.reserve(terms.size());
  for (const Expr& t : terms) {
    std::optional<SparseTerm> term = read_term(t, sum.atoms_);
    if (!term) return std::nullopt;
    read.push_back(std::move(*term));
  }
  const std::size_t width = sum.atoms_.size();
  sum.coefficients_.reserve(read.size());
  sum.exponents_.assign(read.size() * width, 0);
  for (std::size_t i = 0; i < read.size(); ++i) {
    sum.coefficients_.push_back(std::move(read[i].coefficient));
    for (const AtomPower& p : read[i].powers) sum.exponents_[i * width + p.atom] += p.exponent;
  }
  return sum;
}

rt::Result<MonomialSum> MonomialSum::product(const MonomialSum& a, const MonomialSum& b, WorkBudget& work) {
  MonomialSum out;
  out.atoms_ = a.atoms_;
  std::vector<std::size_t> b_atom;  // b's atom k is out's atom b_atom[k]
  for (const Expr& atom : b.atoms_) b_atom.push_back(index_of(out.atoms_, atom));
  const std::size_t width = out.atoms_.size();
  // Reserved for the largest result, so that no coefficient is copied while the table grows.
  out.coefficients_.reserve(a.size() * b.size());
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
    for (std::size_t j = 0; j < b.size(); ++j) {
      OB_CHECK(work.step());
      std::fill(key.begin(), key.end(), 0);
      std::copy_n(a.exponents_of(i), a.atoms_.size(), key.begin());
      const std::int64_t* eb = b.exponents_of(j);
      for (std::size_t k = 0; k < b_atom.size(); ++k) key[b_atom[k]] += eb[k];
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
  return out;
}

bool MonomialSum::is_linear_in_distinct_atoms() const {
  const std::size_t width = atoms_.size();
  std::vector<bool> seen(width + 1, false);  // entry width: the constant term
  for (std::size_t i = 0; i < size(); ++i) {
    if (sgn(coefficients_[i]) == 0) return false;
    const std::int64_t* e = exponents_of(i);
    std::size_t which = width;
    for (std::size_t k = 0; k < width; ++k) {
      if (e[k] == 0) continue;
      if (e[k] != 1 || which != width) return false;
      which = k;
    }
    if (seen[which]) return false;
    seen[which] = true;
  }
  return true;
}

void MonomialSum::drop_zero_terms() {
  const std::size_t width = atoms_.size();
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

Expr MonomialSum::to_expr() const {
  // Each atom's power and each coefficient is made once and shared by every term that holds
  // it: the coefficients of an expanded power repeat, and a large result's memory is mostly
  // its nodes.
  std::vector<std::unordered_map<std::int64_t, Expr>> powers(atoms_.size());
  const auto power = [&](std::size_t k, std::int64_t e) -> const Expr& {
    auto [at, is_new] = powers[k].try_emplace(e);
    if (is_new) at->second = e == 1 ? atoms_[k] : Expr::pow_node(atoms_[k], Expr::integer(e));
    return at->second;
  };
  std::unordered_map<Rational, Expr, RationalHash> numbers;
  const auto number = [&](const Rational& c) -> const Expr& {
    auto [at, is_new] = numbers.try_emplace(c);
    if (is_new) at->second = Expr::number(c);
    return at->second;
  };
  ExprList terms;
  terms.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) {
    const Rational& c = coefficients_[i];
    if (sgn(c) == 0) continue;
    ExprList factors;
    factors.reserve(atoms_.size() + 1);
    if (c != 1) factors.push_back(number(c));
    const std::int64_t* e = exponents_of(i);
    for (std::size_t k = 0; k < atoms_.size(); ++k) {
      if (e[k] != 0) factors.push_back(power(k, e[k]));
    }
    // The coefficient, a number, stays first: numbers come first in the order.
    std::sort(factors.begin(), factors.end(), ExprLess{});
    if (factors.size() == 1) {
      terms.push_back(factors.front());
    } else if (factors.empty()) {
      terms.push_back(Expr::integer(1));
    } else {
      terms.push_back(Expr::mul_node(std::move(factors)));
    }
  }
  if (terms.empty()) return Expr::integer(0);
  if (terms.size() == 1) return terms.front();
  std::sort(terms.begin(), terms.end(), ExprLess{});
  return Expr::add_node(std::move(terms));
}

}  // namespace ob::sym
