/*
 * Derives a bit count from the degree and coefficient size of one exact product.
 */
#include "numerics/deciding_precision.h"

namespace ob::control {

long deciding_precision(const ExactPolynomial& q, const ExactPolynomial& a, const ExactPolynomial& b) {
  const ExactPolynomial product = q * a * b;
  const long degree = product.degree() + 1;
  // With degree = 3 and 10-bit coefficients: 18 * 16 + 256 = 544.
  return 2 * degree * degree * (coefficient_bits(product) + 2 * degree) + 256;
}

}  // namespace ob::control
