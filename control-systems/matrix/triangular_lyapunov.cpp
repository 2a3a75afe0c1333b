#include "matrix/triangular_lyapunov.h"

#include <gmpxx.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "matrix/fast_paths/exact_work_price.h"
#include "matrix/fast_paths/scaled_integers.h"
#include "numerics/certified_work.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

using rt::PyValue;
using rt::Rational;
using Entries = std::vector<std::vector<Rational>>;

std::uint64_t length(const Rational& x) {
  return std::max(mpz_sizeinbase(x.get_num_mpz_t(), 2), mpz_sizeinbase(x.get_den_mpz_t(), 2));
}

// Exact rationals, each operation charged before it runs at the longest numerator or denominator
// it touches, at the substitution's measured time a priced step (its gcds included); the first
// refusal is kept.
class ChargedRationals {
 public:
  bool add(Rational& x, const Rational& y) {
    if (!charged(std::max(length(x), length(y)))) return false;
    x += y;
    return true;
  }
  // sum += a b, a zero term skipped.
  bool add_product(Rational& sum, const Rational& a, const Rational& b) {
    if (a == 0 || b == 0) return true;
    if (!charged(std::max(length(a), length(b)))) return false;
    mpq_mul(product_.get_mpq_t(), a.get_mpq_t(), b.get_mpq_t());
    return add(sum, product_);
  }
  bool divide(Rational& x, const Rational& d) {
    if (!charged(std::max(length(x), length(d)))) return false;
    x /= d;
    return true;
  }
  const rt::PyError& refusal() const { return refusal_; }

 private:
  bool charged(std::uint64_t bits) {
    const std::uint64_t priced = product_steps(static_cast<long>(bits));
    rt::Status paid = charge_certified_work(exact_work_charge(priced, kSubstitutionStep));
    if (paid.ok()) return true;
    refusal_ = paid.error();
    return false;
  }

  Rational product_;
  rt::PyError refusal_;
};

// n x n entries read row by row, from the last row and column when `reversed` (J M J, J the
// reversal).
Entries oriented(const std::vector<const Rational*>& m, std::size_t n, bool reversed) {
  Entries entries(n, std::vector<Rational>(n));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      entries[i][j] = reversed ? *m[(n - 1 - i) * n + (n - 1 - j)] : *m[i * n + j];
    }
  }
  return entries;
}

// The equation of an upper triangular A: A as given when it is upper triangular, J A J when it
// is lower triangular (Q then J Q J, and X read back as J X J); nothing when it is neither.
struct UpperEquation {
  Entries A, Q;
  bool reversed = false;
};
std::optional<UpperEquation> upper_equation(const std::vector<const Rational*>& a,
                                            const std::vector<const Rational*>& q, std::size_t n) {
  bool upper = true, lower = true;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (*a[i * n + j] == 0) continue;
      upper = upper && i <= j;
      lower = lower && i >= j;
    }
  }
  if (!upper && !lower) return std::nullopt;
  return UpperEquation{oriented(a, n, !upper), oriented(q, n, !upper), !upper};
}

// X[i][j]'s coefficient in equation (i, j): A[i][i] + A[j][j], or A[i][i] A[j][j] - 1.
bool coefficient(ChargedRationals& r, const Entries& A, std::size_t i, std::size_t j, LyapunovForm form,
                 Rational& c) {
  if (form == LyapunovForm::Continuous) {
    c = A[i][i];
    return r.add(c, A[j][j]);
  }
  c = -1;
  return r.add_product(c, A[i][i], A[j][j]);
}

// X of the upper triangular equation, in the order of rows, then columns. Equation (i, j) is
// c X[i][j] + s = 0 with s = Q[i][j] + sum over k < i of A[k][i] Y[k][j] + w sum over l < j of
// X[i][l] A[l][j]: Y = X and w = 1 for the continuous form, Y = X A (row k complete before row
// i) and w = A[i][i] for the discrete one. Nothing where a charge is refused or a coefficient is
// zero (`singular`).
std::optional<Entries> substituted(ChargedRationals& r, const UpperEquation& e, LyapunovForm form,
                                   bool& singular) {
  const Entries& A = e.A;
  const std::size_t n = A.size();
  Entries coefficients(n, std::vector<Rational>(n));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (!coefficient(r, A, i, j, form, coefficients[i][j])) return std::nullopt;
      if (coefficients[i][j] == 0) {
        singular = true;
        return std::nullopt;
      }
    }
  }
  const bool discrete = form == LyapunovForm::Discrete;
  Entries X(n, std::vector<Rational>(n)), XA(discrete ? n : 0, std::vector<Rational>(n));
  const Entries& Y = discrete ? XA : X;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      Rational s = e.Q[i][j], row;
      for (std::size_t k = 0; k < i; ++k) {
        if (!r.add_product(s, A[k][i], Y[k][j])) return std::nullopt;
      }
      for (std::size_t l = 0; l < j; ++l) {
        if (!r.add_product(row, X[i][l], A[l][j])) return std::nullopt;
      }
      if (!(discrete ? r.add_product(s, A[i][i], row) : r.add(s, row))) return std::nullopt;
      if (!r.divide(s, coefficients[i][j])) return std::nullopt;
      X[i][j] = -s;
      if (discrete) {
        if (!r.add_product(row, X[i][j], A[j][j])) return std::nullopt;
        XA[i][j] = std::move(row);
      }
    }
  }
  return X;
}

// (X + X^T) / 2 as runtime Fractions, read back through the reversal when there was one.
std::optional<PyValue> symmetric_part(ChargedRationals& r, const Entries& X, bool reversed) {
  const std::size_t n = X.size();
  std::vector<rt::ValueList> P(n, rt::ValueList(n));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i; j < n; ++j) {
      Rational half_sum = X[i][j];
      if (!r.add(half_sum, X[j][i])) return std::nullopt;
      mpq_div_2exp(half_sum.get_mpq_t(), half_sum.get_mpq_t(), 1);
      const std::size_t row = reversed ? n - 1 - i : i;
      const std::size_t column = reversed ? n - 1 - j : j;
      P[row][column] = rt::fraction_value(half_sum);
      P[column][row] = P[row][column];
    }
  }
  rt::ValueList rows;
  for (rt::ValueList& row : P) rows.push_back(rt::make_list(std::move(row)));
  return rt::make_list(std::move(rows));
}

}  // namespace

std::optional<rt::PyResult> triangular_lyapunov_solution(const PyValue& A, const PyValue& Q,
                                                         LyapunovForm form) {
  const auto a = square_fractions(A);
  const auto q = square_fractions(Q);
  if (!a || !q || q->size() != a->size()) return std::nullopt;
  const std::optional<UpperEquation> equation = upper_equation(*a, *q, A.as_list().size());
  if (!equation) return std::nullopt;
  ChargedRationals rationals;
  bool singular = false;
  const std::optional<Entries> X = substituted(rationals, *equation, form, singular);
  if (singular) return rt::PyResult(rt::PyError::value(kKroneckerBreakdown));
  if (!X) return rt::PyResult(rationals.refusal());
  std::optional<PyValue> P = symmetric_part(rationals, *X, equation->reversed);
  if (!P) return rt::PyResult(rationals.refusal());
  return rt::PyResult(std::move(*P));
}

}  // namespace ob::control
