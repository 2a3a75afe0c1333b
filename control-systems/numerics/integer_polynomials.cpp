#include "numerics/integer_polynomials.h"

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

}  // namespace

FmpzPoly integer_polynomial(const RationalPolynomial& p) {
  mpz_class scale = 1;
  for (const rt::Rational& c : p) mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), c.get_den_mpz_t());
  FmpzPoly q;
  Fmpz coefficient;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const mpz_class integer = p[k].get_num() * (scale / p[k].get_den());
    fmpz_set_mpz(coefficient.get(), integer.get_mpz_t());
    fmpz_poly_set_coeff_fmpz(q.get(), static_cast<slong>(k), coefficient.get());
  }
  fmpz_poly_primitive_part(q.get(), q.get());
  return q;
}

RationalPolynomial monic_rational(const fmpz_poly_struct* q) {
  const slong length = fmpz_poly_length(q);
  mpz_class lead, c;
  fmpz_get_mpz(lead.get_mpz_t(), fmpz_poly_lead(q));
  RationalPolynomial p;
  for (slong k = 0; k < length; ++k) {
    fmpz_get_mpz(c.get_mpz_t(), q->coeffs + k);
    rt::Rational r(c, lead);
    r.canonicalize();
    p.push_back(std::move(r));
  }
  return p;
}

rt::Result<std::vector<IntegerSquarefreeFactor>> integer_squarefree_factors(const fmpz_poly_struct* p) {
  OB_CHECK(charge_certified_work(factorisation_steps(p)));
  if (square_free_image(p)) {  // the common case, for a fraction of the factorisation's work
    std::vector<IntegerSquarefreeFactor> out(1);
    fmpz_poly_primitive_part(out[0].q.get(), p);
    out[0].multiplicity = 1;
    return out;
  }
  FmpzPolyFactors factors;
  fmpz_poly_factor_squarefree(factors.get(), p);
  std::vector<IntegerSquarefreeFactor> out;
  for (slong i = 0; i < factors.get()->num; ++i) {
    IntegerSquarefreeFactor factor{FmpzPoly(), static_cast<int>(factors.get()->exp[i])};
    fmpz_poly_set(factor.q.get(), factors.get()->p + i);
    if (fmpz_sgn(fmpz_poly_lead(factor.q.get())) < 0) fmpz_poly_neg(factor.q.get(), factor.q.get());
    if (fmpz_poly_degree(factor.q.get()) >= 1) out.push_back(std::move(factor));
  }
  std::ranges::stable_sort(out, {}, &IntegerSquarefreeFactor::multiplicity);
  return out;
}

}  // namespace ob::control
