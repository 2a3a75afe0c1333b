/*
 * Does exact arithmetic on dense vectors of rationals in which entry i belongs to the i-th power.
 * Newly built results pass through trim, so the last entry is non-zero; division, leading
 * coefficients and the size tests for degree all rely on that. The gcd repeats poly_divmod, and
 * the square-free functions combine gcd, derivative and exact quotient. The arithmetic works on
 * coeffs alone, while poly_as_expr prefers expr_coeffs when they are present.
 */
#include "symbolic/poly.h"

#include "symbolic/canonical.h"
#include "symbolic/powers.h"

namespace ob::sym {
namespace {

// Cancellation can leave zeros on top: adding x + 1 and -x gives [1, 0], cut here to [1]. A list
// of zeros alone becomes empty, the zero polynomial.
void trim(Coeffs& c) {
  while (!c.empty() && sgn(c.back()) == 0) c.pop_back();
}

Poly with_gen(Coeffs c, const std::string& gen) {
  trim(c);
  return Poly{std::move(c), gen, std::nullopt};
}

Poly quotient(const Poly& p, const Poly& d) {
  return poly_divmod(p, d.coeffs).first;
}

Poly difference(const Poly& a, const Poly& b) {
  return poly_add(a, poly_neg(b));
}

}  // namespace

Poly poly_new(Coeffs coeffs, std::string gen) {
  trim(coeffs);
  return Poly{std::move(coeffs), std::move(gen), std::nullopt};
}

Poly poly_add(const Poly& a, const Poly& b) {
  Coeffs sum(std::max(a.coeffs.size(), b.coeffs.size()));
  for (std::size_t i = 0; i < sum.size(); ++i) {
    if (i < a.coeffs.size()) sum[i] += a.coeffs[i];
    if (i < b.coeffs.size()) sum[i] += b.coeffs[i];
  }
  return with_gen(std::move(sum), a.gen);
}

Poly poly_neg(const Poly& p) {
  Coeffs negated(p.coeffs);
  for (Rational& c : negated) c = -c;
  return with_gen(std::move(negated), p.gen);
}

Poly poly_mul(const Poly& a, const Coeffs& b) {
  // With both lists empty the unsigned size below would wrap around.
  if (a.coeffs.empty() || b.empty()) return with_gen({}, a.gen);
  Coeffs product(a.coeffs.size() + b.size() - 1);
  for (std::size_t i = 0; i < a.coeffs.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) product[i + j] += a.coeffs[i] * b[j];
  }
  return with_gen(std::move(product), a.gen);
}

Poly poly_pow(const Poly& p, std::uint32_t n) {
  Poly result = with_gen({Rational(1)}, p.gen);
  for (std::uint32_t i = 0; i < n; ++i) result = poly_mul(result, p.coeffs);
  return result;
}

std::pair<Poly, Poly> poly_divmod(const Poly& p, const Coeffs& d) {
  const std::size_t n = p.coeffs.size(), m = d.size();
  // A divisor of higher degree gives quotient zero and remainder p; this also keeps n - m + 1 from
  // wrapping.
  if (n < m) return {with_gen({}, p.gen), p};
  Coeffs r(p.coeffs), q(n - m + 1);
  const Rational& lc = d.back();
  // Long division from the top: each step picks q[k] to cancel r[k + m - 1]. For x**2 - 1 by x -
  // 1, r goes from [-1, 0, 1] to [-1, 1, 0] to zeros, with q = [1, 1].
  for (std::size_t k = n - m + 1; k-- > 0;) {
    q[k] = r[k + m - 1] / lc;
    for (std::size_t j = 0; j < m; ++j) r[k + j] -= q[k] * d[j];
  }
  return {with_gen(std::move(q), p.gen), with_gen(std::move(r), p.gen)};
}

Poly poly_gcd(const Poly& a, const Poly& b) {
  Poly u = a, v = b;
  // Each remainder is shorter than its divisor, so the loop ends. If b is zero the result is a
  // made monic, and two zeros give zero.
  while (!v.is_zero()) {
    Poly r = poly_divmod(u, v.coeffs).second;
    u = std::move(v);
    v = std::move(r);
  }
  return poly_monic(u);
}

Poly poly_monic(const Poly& p) {
  if (p.is_zero()) return p;
  const Rational inverse = 1 / p.coeffs.back();
  Coeffs scaled(p.coeffs);
  for (Rational& c : scaled) c *= inverse;
  return with_gen(std::move(scaled), p.gen);
}

Poly poly_diff(const Poly& p) {
  if (p.coeffs.size() < 2) return with_gen({}, p.gen);
  Coeffs d(p.coeffs.size() - 1);
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = p.coeffs[i + 1] * static_cast<unsigned long>(i + 1);
  return with_gen(std::move(d), p.gen);
}

Poly poly_integrate(const Poly& p) {
  if (p.is_zero()) return with_gen({}, p.gen);
  Coeffs integral(p.coeffs.size() + 1);
  for (std::size_t i = 1; i < integral.size(); ++i) {
    integral[i] = p.coeffs[i - 1] / Rational(static_cast<unsigned long>(i));
  }
  return with_gen(std::move(integral), p.gen);
}

Poly poly_sqf_part(const Poly& p) {
  // A constant has a zero derivative and no factor to reduce. Beyond that, dividing by the gcd
  // with the derivative leaves each repeated factor once: (x - 1)**2 becomes x - 1.
  if (p.coeffs.size() < 2) return poly_monic(p);
  return poly_monic(quotient(p, poly_gcd(p, poly_diff(p))));
}

SqfList poly_sqf_list(const Poly& p) {
  if (p.is_zero()) return {Rational(0), {}};
  SqfList result{p.coeffs.back(), {}};
  if (p.coeffs.size() < 2) return result;
  // Yun's algorithm: round i splits off the product of the factors of multiplicity i. For x**3 +
  // x**2, b starts as x**2 + x and d as x + 1; round 1 yields x + 1 and leaves b = x, d = 0, and
  // round 2 yields x.
  const Poly f = poly_monic(p);
  const Poly f1 = poly_diff(f);
  const Poly g = poly_gcd(f, f1);
  Poly b = quotient(f, g);
  Poly d = difference(quotient(f1, g), poly_diff(b));
  for (std::uint32_t i = 1; b.coeffs.size() >= 2; ++i) {
    Poly a = poly_gcd(b, d);
    // A constant gcd means no factor has multiplicity i, so that number is missing from the list.
    if (a.coeffs.size() >= 2) result.factors.emplace_back(a, i);
    b = quotient(b, a);
    d = difference(quotient(d, a), poly_diff(b));
  }
  return result;
}

Rational poly_eval_rational(const Coeffs& coeffs, const Rational& x) {
  Rational acc(0);
  // Horner's rule from the highest power down: [1, 2, 3] at 2 gives 3, then 8, then 17. An empty
  // list gives 0.
  for (std::size_t i = coeffs.size(); i-- > 0;) acc = acc * x + coeffs[i];
  return acc;
}

Expr poly_as_expr(const Poly& p) {
  const Expr x = Expr::symbol(p.gen);
  ExprList terms;
  if (p.expr_coeffs) {
    for (std::size_t i = 0; i < p.expr_coeffs->size(); ++i) {
      terms.push_back(
          make_mul_pair((*p.expr_coeffs)[i], make_pow(x, Expr::integer(static_cast<std::int64_t>(i)))));
    }
  } else {
    for (std::size_t i = 0; i < p.coeffs.size(); ++i) {
      if (sgn(p.coeffs[i]) == 0) continue;
      terms.push_back(
          make_mul_pair(Expr::number(p.coeffs[i]), make_pow(x, Expr::integer(static_cast<std::int64_t>(i)))));
    }
  }
  return make_add(std::move(terms));
}

}  // namespace ob::sym
