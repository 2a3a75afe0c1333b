#include "numerics/squarefree_factors.h"

#include <flint/fmpz_poly.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "numerics/certified_work.h"

namespace ob::control {
namespace {

// Square-free factorisation costs about d^2 products of the coefficients' length.
std::uint64_t factorisation_steps(const fmpz_poly_struct* p) {
  const auto d = static_cast<std::uint64_t>(fmpz_poly_degree(p));
  return d * d * product_steps(std::labs(fmpz_poly_max_bits(p)));
}

// p times the rational that makes it a primitive integer polynomial (neither moves a root).
FmpzPoly primitive_integer(const ExactPolynomial& p) {
  FmpzPoly q;
  fmpq_poly_get_numerator(q.get(), p.get());
  fmpz_poly_primitive_part(q.get(), q.get());
  return q;
}

}  // namespace

rt::Result<std::vector<SquarefreeFactor>> squarefree_factors(const ExactPolynomial& p) {
  const FmpzPoly integer = primitive_integer(p);
  OB_CHECK(charge_certified_work(factorisation_steps(integer.get())));
  FmpzPolyFactors factors;
  fmpz_poly_factor_squarefree(factors.get(), integer.get());
  std::vector<SquarefreeFactor> out;
  for (slong i = 0; i < factors.get()->num; ++i) {
    SquarefreeFactor factor{FmpzPoly(), static_cast<int>(factors.get()->exp[i])};
    fmpz_poly_set(factor.q.get(), factors.get()->p + i);
    if (fmpz_sgn(fmpz_poly_lead(factor.q.get())) < 0) fmpz_poly_neg(factor.q.get(), factor.q.get());
    if (fmpz_poly_degree(factor.q.get()) >= 1) out.push_back(std::move(factor));
  }
  std::ranges::stable_sort(out, {}, &SquarefreeFactor::multiplicity);
  return out;
}

}  // namespace ob::control
