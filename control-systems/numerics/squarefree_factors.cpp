#include "numerics/squarefree_factors.h"

#include <flint/fmpz_poly.h>
#include <flint/nmod_poly.h>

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

// A prime of 61 bits, 2^61 - 1.
constexpr mp_limb_t kImagePrime = (UWORD(1) << 61) - 1;

// A polynomial modulo kImagePrime, cleared once.
class ImagePolynomial {
 public:
  ImagePolynomial() { nmod_poly_init(value_, kImagePrime); }
  ~ImagePolynomial() { nmod_poly_clear(value_); }
  ImagePolynomial(const ImagePolynomial&) = delete;
  ImagePolynomial& operator=(const ImagePolynomial&) = delete;
  nmod_poly_struct* get() { return value_; }

 private:
  nmod_poly_t value_;
};

// Whether p (degree 1 or more) is square-free, proven by its image modulo kImagePrime where the
// prime does not divide the leading coefficient: a common factor of p and p' over the integers
// keeps its degree there and divides both images. False where the image does not tell.
bool square_free_image(const fmpz_poly_struct* p) {
  if (fmpz_fdiv_ui(fmpz_poly_lead(p), kImagePrime) == 0) return false;
  ImagePolynomial image, slope, common;
  fmpz_poly_get_nmod_poly(image.get(), p);
  nmod_poly_derivative(slope.get(), image.get());
  nmod_poly_gcd(common.get(), image.get(), slope.get());
  return nmod_poly_degree(common.get()) == 0;
}

// p times the rational that makes it a primitive integer polynomial with a positive leading
// coefficient (neither moves a root).
FmpzPoly primitive_integer(const ExactPolynomial& p) {
  FmpzPoly q;
  fmpq_poly_get_numerator(q.get(), p.get());
  fmpz_poly_primitive_part(q.get(), q.get());
  if (fmpz_poly_degree(q.get()) >= 0 && fmpz_sgn(fmpz_poly_lead(q.get())) < 0)
    fmpz_poly_neg(q.get(), q.get());
  return q;
}

}  // namespace

rt::Result<std::vector<SquarefreeFactor>> squarefree_factors(const ExactPolynomial& p) {
  const FmpzPoly integer = primitive_integer(p);
  OB_CHECK(charge_certified_work(factorisation_steps(integer.get())));
  std::vector<SquarefreeFactor> out;
  if (fmpz_poly_degree(integer.get()) >= 1 && square_free_image(integer.get())) {
    // The common case, for a fraction of the factorisation's work.
    out.push_back(SquarefreeFactor{FmpzPoly(), 1});
    fmpz_poly_set(out[0].q.get(), integer.get());
    return out;
  }
  FmpzPolyFactors factors;
  fmpz_poly_factor_squarefree(factors.get(), integer.get());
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
