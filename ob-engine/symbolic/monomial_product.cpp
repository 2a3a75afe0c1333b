#include "symbolic/monomial_product.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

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

class Atoms {
 public:
  std::size_t index_of(const Expr& atom) {
    for (std::size_t i = 0; i < atoms_.size(); ++i) {
      if (expr_eq(atoms_[i], atom)) return i;
    }
    atoms_.push_back(atom);
    return atoms_.size() - 1;
  }
  std::size_t size() const { return atoms_.size(); }
  const Expr& operator[](std::size_t i) const { return atoms_[i]; }

 private:
  ExprList atoms_;
};

struct AtomPower {
  std::size_t atom = 0;
  std::int64_t exponent = 0;
};

struct SparseTerm {
  Rational coefficient{1};
  std::vector<AtomPower> powers;
};

// A product factor as an atom's whole power, or nothing.
std::optional<AtomPower> read_factor(const Expr& f, Atoms& atoms) {
  if (is_atom(f)) return AtomPower{atoms.index_of(f), 1};
  if (!f.is(ExprKind::Pow) || !is_atom(f.base()) || !f.exponent().is_integer()) return std::nullopt;
  const BigInt& n = f.exponent().number_value().get_num();
  if (!n.fits_slong_p() || std::abs(n.get_si()) > kMaxAtomExponent) return std::nullopt;
  return AtomPower{atoms.index_of(f.base()), n.get_si()};
}

std::optional<SparseTerm> read_term(const Expr& t, Atoms& atoms) {
  SparseTerm term;
  if (t.is_number()) {
    term.coefficient = t.number_value();
    return term;
  }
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

std::optional<std::vector<SparseTerm>> read_sum(const Expr& e, Atoms& atoms) {
  const ExprList single{e};
  const ExprList& terms = e.is(ExprKind::Add) ? e.operands() : single;
  std::vector<SparseTerm> read;
  read.reserve(terms.size());
  for (const Expr& t : terms) {
    std::optional<SparseTerm> term = read_term(t, atoms);
    if (!term) return std::nullopt;
    read.push_back(std::move(*term));
  }
  return read;
}

// Term i: coefficients[i] times the atoms raised to exponents[i * width ...][0 .. width).
struct Monomials {
  std::size_t width = 0;
  std::vector<Rational> coefficients;
  std::vector<std::int64_t> exponents;

  std::size_t size() const { return coefficients.size(); }
  const std::int64_t* exponents_of(std::size_t i) const { return exponents.data() + i * width; }
};

Monomials dense(const std::vector<SparseTerm>& terms, std::size_t width) {
  Monomials m;
  m.width = width;
  m.coefficients.reserve(terms.size());
  m.exponents.assign(terms.size() * width, 0);
  for (std::size_t i = 0; i < terms.size(); ++i) {
    m.coefficients.push_back(terms[i].coefficient);
    for (const AtomPower& p : terms[i].powers) m.exponents[i * width + p.atom] += p.exponent;
  }
  return m;
}

struct ExponentsHash {
  std::size_t operator()(const std::vector<std::int64_t>& key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::int64_t e : key) h = (h ^ static_cast<std::uint64_t>(e)) * 0x100000001B3ull + (h >> 29);
    return static_cast<std::size_t>(h);
  }
};

// Every pair of terms multiplied, like terms added as they are met.
rt::Result<Monomials> multiply(const Monomials& a, const Monomials& b, WorkBudget& work) {
  const std::size_t width = a.width;
  Monomials product;
  product.width = width;
  std::unordered_map<std::vector<std::int64_t>, std::size_t, ExponentsHash> index_of;
  std::vector<std::int64_t> key(width);
  Rational pair_coefficient;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      OB_CHECK(work.step());
      const std::int64_t* ea = a.exponents_of(i);
      const std::int64_t* eb = b.exponents_of(j);
      for (std::size_t k = 0; k < width; ++k) key[k] = ea[k] + eb[k];
      mpq_mul(pair_coefficient.get_mpq_t(), a.coefficients[i].get_mpq_t(), b.coefficients[j].get_mpq_t());
      const auto [at, is_new] = index_of.try_emplace(key, product.size());
      if (is_new) {
        product.coefficients.push_back(pair_coefficient);
        product.exponents.insert(product.exponents.end(), key.begin(), key.end());
      } else {
        product.coefficients[at->second] += pair_coefficient;
      }
    }
  }
  return product;
}

// The canonical sum of the monomials: what make_mul makes of each term and make_add of them
// all. Each atom's power is made once and shared by every term that holds it.
Expr to_expr(const Monomials& m, const Atoms& atoms) {
  std::vector<std::unordered_map<std::int64_t, Expr>> powers(m.width);
  const auto power = [&](std::size_t k, std::int64_t e) -> const Expr& {
    auto [at, is_new] = powers[k].try_emplace(e);
    if (is_new) at->second = e == 1 ? atoms[k] : Expr::pow_node(atoms[k], Expr::integer(e));
    return at->second;
  };
  ExprList terms;
  terms.reserve(m.size());
  for (std::size_t i = 0; i < m.size(); ++i) {
    const Rational& c = m.coefficients[i];
    if (sgn(c) == 0) continue;
    ExprList factors;
    const std::int64_t* e = m.exponents_of(i);
    for (std::size_t k = 0; k < m.width; ++k) {
      if (e[k] != 0) factors.push_back(power(k, e[k]));
    }
    std::sort(factors.begin(), factors.end(), ExprLess{});
    if (factors.empty()) {
      terms.push_back(Expr::number(c));
    } else if (c == 1 && factors.size() == 1) {
      terms.push_back(factors.front());
    } else {
      if (c != 1) factors.insert(factors.begin(), Expr::number(c));
      terms.push_back(Expr::mul_node(std::move(factors)));
    }
  }
  if (terms.empty()) return Expr::integer(0);
  if (terms.size() == 1) return terms.front();
  std::sort(terms.begin(), terms.end(), ExprLess{});
  return Expr::add_node(std::move(terms));
}

}  // namespace

std::optional<rt::Result<Expr>> monomial_product(const Expr& a, const Expr& b, WorkBudget& work) {
  Atoms atoms;
  std::optional<std::vector<SparseTerm>> ta = read_sum(a, atoms);
  if (!ta) return std::nullopt;
  std::optional<std::vector<SparseTerm>> tb = read_sum(b, atoms);
  if (!tb) return std::nullopt;
  rt::Result<Monomials> product = multiply(dense(*ta, atoms.size()), dense(*tb, atoms.size()), work);
  if (!product.ok()) return rt::Result<Expr>(product.error());
  return rt::Result<Expr>(to_expr(product.value(), atoms));
}

}  // namespace ob::sym
