#include "numerics/squarefree_factors.h"

#include "numerics/integer_polynomials.h"

namespace ob::control {

rt::Result<std::vector<SquarefreeFactor>> squarefree_factors(const RationalPolynomial& p) {
  const FmpzPoly integer = integer_polynomial(p);
  OB_TRY(const std::vector<IntegerSquarefreeFactor> integer_factors,
         integer_squarefree_factors(integer.get()));
  std::vector<SquarefreeFactor> factors;
  for (const IntegerSquarefreeFactor& factor : integer_factors)
    factors.push_back({monic_rational(factor.q.get()), factor.multiplicity});
  return factors;
}

}  // namespace ob::control
