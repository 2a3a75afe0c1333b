#include "numerics/roots_in_disk.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "numerics/routh.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

void trim(RationalPolynomial& p) {
  while (!p.empty() && p.back() == 0) p.pop_back();
}

RationalPolynomial product(const RationalPolynomial& a, const RationalPolynomial& b) {
  RationalPolynomial out(a.size() + b.size() - 1);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) out[i + j] += a[i] * b[j];
  }
  return out;
}

// The remainder of a by b (b not zero), and the quotient where asked.
RationalPolynomial remainder(RationalPolynomial a, const RationalPolynomial& b,
                             RationalPolynomial* quotient = nullptr) {
  const std::size_t nb = b.size();
  if (quotient != nullptr) quotient->assign(a.size() >= nb ? a.size() - nb + 1 : 0, 0);
  for (std::size_t top = a.size(); top >= nb; --top) {  // eliminates a[top - 1]
    const rt::Rational factor = a[top - 1] / b.back();
    const std::size_t shift = top - nb;
    if (quotient != nullptr) (*quotient)[shift] = factor;
    for (std::size_t j = 0; j < nb; ++j) a[shift + j] -= factor * b[j];
  }
  a.resize(std::min(a.size(), nb - 1));
  trim(a);
  return a;
}

RationalPolynomial gcd(RationalPolynomial a, RationalPolynomial b) {
  while (!b.empty()) {
    RationalPolynomial r = remainder(a, b);
    a = std::move(b);
    b = std::move(r);
  }
  return a;
}

// (1 - x)^m q(R (1 + x) / (1 - x)), m the degree of q.
RationalPolynomial moebius_image(const RationalPolynomial& q, const rt::Rational& R) {
  const std::size_t m = q.size() - 1;
  RationalPolynomial out(m + 1);
  rt::Rational power = 1;
  for (std::size_t k = 0; k <= m; ++k) {
    RationalPolynomial term{q[k] * power};
    for (std::size_t i = 0; i < k; ++i) term = product(term, {1, 1});
    for (std::size_t i = k; i < m; ++i) term = product(term, {1, -1});
    for (std::size_t i = 0; i < term.size(); ++i) out[i] += term[i];
    power *= R;
  }
  trim(out);
  return out;
}

int sign(const rt::Rational& r) {
  return sgn(r);
}

// Sign changes along a sequence of signs, zeros skipped.
int sign_changes(const std::vector<int>& signs) {
  int changes = 0;
  int last = 0;
  for (int s : signs) {
    if (s == 0) continue;
    if (last != 0 && s != last) ++changes;
    last = s;
  }
  return changes;
}

// Whether every root of K (simple roots, K(0) != 0) is real and negative: the Sturm sequence's
// sign changes at -infinity less those at 0 count its distinct real roots below 0.
bool all_roots_real_negative(const RationalPolynomial& K) {
  if (K.size() < 2) return true;
  std::vector<RationalPolynomial> sturm{K};
  RationalPolynomial derivative;
  for (std::size_t k = 1; k < K.size(); ++k) derivative.push_back(K[k] * static_cast<long>(k));
  sturm.push_back(std::move(derivative));
  while (sturm.back().size() > 1) {
    RationalPolynomial r = remainder(sturm[sturm.size() - 2], sturm.back());
    if (r.empty()) break;
    for (rt::Rational& c : r) c = -c;
    sturm.push_back(std::move(r));
  }
  std::vector<int> at_minus_infinity, at_zero;
  for (const RationalPolynomial& p : sturm) {
    at_minus_infinity.push_back(sign(p.back()) * ((p.size() - 1) % 2 == 0 ? 1 : -1));
    at_zero.push_back(sign(p.front()));
  }
  return sign_changes(at_minus_infinity) - sign_changes(at_zero) == static_cast<int>(K.size() - 1);
}

// Whether every root of H lies in the open left half-plane (a constant has none to place).
rt::Result<bool> hurwitz(const RationalPolynomial& H) {
  if (H.size() < 2) return true;
  rt::ValueList highest_first;
  for (std::size_t k = H.size(); k-- > 0;) highest_first.push_back(rt::PyValue::from_rational(H[k]));
  OB_TRY(rt::PyValue stable, routh_stable(rt::make_list(std::move(highest_first))));
  return stable.as_bool();
}

}  // namespace

rt::Result<bool> roots_within_closed_disk(const RationalPolynomial& q, const rt::Rational& R) {
  const RationalPolynomial H = moebius_image(q, R);
  RationalPolynomial mirrored = H;  // H(-x)
  for (std::size_t k = 1; k < mirrored.size(); k += 2) mirrored[k] = -mirrored[k];
  const RationalPolynomial D = gcd(H, mirrored);
  // D = x^e K(x^2): D(-x) = +-D(x), its roots closed under negation and simple.
  const std::size_t e = D.front() == 0 ? 1 : 0;
  RationalPolynomial K;
  for (std::size_t k = e; k < D.size(); k += 2) K.push_back(D[k]);
  if (!all_roots_real_negative(K)) return false;
  RationalPolynomial rest;
  remainder(H, D, &rest);
  return hurwitz(rest);
}

}  // namespace ob::control
