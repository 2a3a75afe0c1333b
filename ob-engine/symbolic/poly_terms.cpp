/*
 * Reads an expression as a polynomial by recursion on its form: expr_poly_terms picks the reader
 * for a sum, product or power, which calls back for the parts, and one unreadable part makes the
 * whole result nothing. The lists passed around have at least one entry, which coeff_list_mul
 * needs. poly_from_expr then insists on numeric entries and builds the Poly, and poly_coerce
 * applies it to runtime values.
 */
#include "symbolic/poly_terms.h"

#include <algorithm>

#include "symbolic/canonical.h"
#include "symbolic/expr_value.h"
#include "symbolic/free_symbols.h"

namespace ob::sym {
namespace {

// Numbers are combined directly, which is what the constructors would give.
Expr add_product(const Expr& entry, const Expr& a, const Expr& b) {
  if (entry.is_number() && a.is_number() && b.is_number()) {
    return Expr::number(entry.number_value() + a.number_value() * b.number_value());
  }
  return expr_add2(entry, make_mul_pair(a, b));
}

// Each degree's terms are gathered and summed once: adding them one by one re-sorted a growing
// sum for every term.
std::optional<ExprList> sum_terms(const Expr& sum, const std::string& gen) {
  // Column k collects what every term gives to gen**k. For x**2 + a*x + x the columns are [0, 0,
  // 0], [0, a, 1] and [1], which sum to 0, a + 1 and 1.
  std::vector<ExprList> by_degree(1);
  for (const Expr& term : sum.operands()) {
    auto t = expr_poly_terms(term, gen);
    if (!t) return std::nullopt;
    if (t->size() > by_degree.size()) by_degree.resize(t->size());
    for (std::size_t k = 0; k < t->size(); ++k) by_degree[k].push_back(std::move((*t)[k]));
  }
  ExprList acc;
  acc.reserve(by_degree.size());
  for (ExprList& terms : by_degree) acc.push_back(make_add(std::move(terms)));
  return acc;
}

// A product with one factor in gen (as every term of an expansion is): that factor's
// coefficients each times the product of the others, made once instead of factor by factor.
std::optional<ExprList> one_varying_factor_terms(const Expr& product, const Expr& varying,
                                                 const std::string& gen) {
  auto terms = expr_poly_terms(varying, gen);
  if (!terms) return std::nullopt;
  ExprList constants;
  constants.reserve(product.operands().size() - 1);
  for (const Expr& f : product.operands()) {
    // Comparing nodes is enough to leave out the varying factor: it is one of these operands, and
    // no other operand contains gen.
    if (!f.same_node(varying)) constants.push_back(f);
  }
  const Expr coefficient = make_mul(std::move(constants));
  for (Expr& t : *terms) t = make_mul_pair(coefficient, std::move(t));
  return terms;
}

std::optional<ExprList> product_terms(const Expr& product, const std::string& gen) {
  const ExprList& factors = product.operands();
  const auto in_gen = [&gen](const Expr& f) { return expr_has_symbol(f, gen); };
  // The count is at least one, because expr_poly_terms sends only products that contain gen. With
  // two or more, as in (x + 1)*(x + 2), the lists are multiplied in turn: [1, 1] by [2, 1] gives
  // [2, 3, 1].
  if (std::count_if(factors.begin(), factors.end(), in_gen) == 1)
    return one_varying_factor_terms(product, *std::find_if(factors.begin(), factors.end(), in_gen), gen);
  ExprList acc{Expr::integer(1)};
  for (const Expr& factor : product.operands()) {
    auto t = expr_poly_terms(factor, gen);
    if (!t) return std::nullopt;
    acc = coeff_list_mul(acc, *t);
  }
  return acc;
}

std::optional<ExprList> power_terms(const Expr& power, const std::string& gen) {
  const Expr& c = power.exponent();
  // The exponent must be known to be an integer within the limit before it is narrowed to a long,
  // and the limit also bounds the loop below. It applies to each power alone, so a product of
  // powers may reach a higher degree.
  if (!c.is_integer() || sgn(c.number_value()) < 0 || c.number_value() > kMaxPolyPower) return std::nullopt;
  const long n = c.number_value().get_num().get_si();
  // gen**n itself: n zeros and a one, as repeated multiplication by [0, 1] gives.
  if (power.base().is(ExprKind::Symbol)) {
    // The exponent is a number, so the gen found in this power can only be the base symbol itself.
    ExprList acc(static_cast<std::size_t>(n) + 1, Expr::integer(0));
    acc.back() = Expr::integer(1);
    return acc;
  }
  auto b = expr_poly_terms(power.base(), gen);
  if (!b) return std::nullopt;
  ExprList acc{Expr::integer(1)};
  for (long i = 0; i < n; ++i) acc = coeff_list_mul(acc, *b);
  return acc;
}

}  // namespace

std::optional<ExprList> expr_poly_terms(const Expr& e, const std::string& gen) {
  // Whatever lacks gen is a constant here, even a function or a symbolic power: sin(a) read in x
  // is the list [sin(a)]. The cases below can therefore count on gen being present, and a function
  // that reaches the default is one of gen.
  if (!expr_has_symbol(e, gen)) return ExprList{e};
  switch (e.kind()) {
    case ExprKind::Symbol: return ExprList{Expr::integer(0), Expr::integer(1)};
    case ExprKind::Add: return sum_terms(e, gen);
    case ExprKind::Mul: return product_terms(e, gen);
    case ExprKind::Pow: return power_terms(e, gen);
    default: return std::nullopt;
  }
}

ExprList coeff_list_mul(const ExprList& a, const ExprList& b) {
  // Degrees add, so lengths 2 and 3 give 4 entries; two empty lists would wrap the size.
  ExprList product(a.size() + b.size() - 1, Expr::integer(0));
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) product[i + j] = add_product(product[i + j], a[i], b[j]);
  }
  return product;
}

base::Expected<Poly, PolyFailure> poly_from_expr(const Expr& e, const std::string& gen) {
  auto terms = expr_poly_terms(e, gen);
  if (!terms) return PolyFailure::NotPolynomial;
  Coeffs coeffs;
  coeffs.reserve(terms->size());
  for (const Expr& t : *terms) {
    // This covers symbolic coefficients as well as irrational ones: a*x in x fails here, not as
    // NotPolynomial.
    if (!t.is_number()) return PolyFailure::IrrationalCoefficient;
    coeffs.push_back(t.number_value());
  }
  // The list may still end in zeros where top terms cancelled; poly_new removes them.
  return poly_new(std::move(coeffs), gen);
}

std::optional<Poly> poly_coerce(const std::string& gen, const rt::PyValue& value) {
  if (value.is(rt::Kind::Poly)) {
    const Poly& p = value_as_poly(value);
    if (p.gen != gen || p.has_expr_coeffs()) return std::nullopt;
    return p;
  }
  auto e = value_to_exact_expr(value);
  if (!e) return std::nullopt;
  auto p = poly_from_expr(*e, gen);
  // Both kinds of failure become the same empty answer.
  if (!p) return std::nullopt;
  return std::move(p).value();
}

}  // namespace ob::sym
