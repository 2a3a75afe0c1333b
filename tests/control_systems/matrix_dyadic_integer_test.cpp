// Integers with their factors of two kept apart against plain GMP integers: the same values,
// magnitudes and fraction-free updates, for operands of every sign with few or many trailing
// zeros (the alignment of two products with different powers of two is where a slip would show).

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "matrix/fast_paths/dyadic_integer.h"

namespace ob::control {
namespace {

// A random integer of up to 300 bits times a random power of two up to 2^200, or zero.
mpz_class random_integer(std::mt19937_64& random, gmp_randclass& bits) {
  std::uniform_int_distribution<int> kind(0, 9), shift(0, 200), sign(0, 1);
  if (kind(random) == 0) return 0;
  mpz_class x = bits.get_z_bits(std::uniform_int_distribution<int>(1, 300)(random));
  if (x == 0) x = 1;
  x <<= shift(random);
  return sign(random) == 0 ? mpz_class(-x) : x;
}

TEST(DyadicInteger, AgreesWithGmpIntegers) {
  std::mt19937_64 random(64);
  gmp_randclass bits(gmp_randinit_default);
  bits.seed(64);
  FractionFreeScratch scratch;
  for (int trial = 0; trial < 4000; ++trial) {
    const mpz_class x = random_integer(random, bits), y = random_integer(random, bits),
                    z = random_integer(random, bits), pivot = random_integer(random, bits),
                    divisor_factor = random_integer(random, bits);
    const std::string label = "x " + x.get_str() + " y " + y.get_str() + " z " + z.get_str();
    const DyadicInteger dx(x), dy(y);
    ASSERT_EQ(dx.value(), x) << label;
    ASSERT_EQ(dx.bit_length(), x == 0 ? 0 : mpz_sizeinbase(x.get_mpz_t(), 2)) << label;
    ASSERT_EQ(magnitude_below(dx, dy), mpz_cmpabs(x.get_mpz_t(), y.get_mpz_t()) < 0) << label;
    // Equal magnitudes of either sign.
    ASSERT_FALSE(magnitude_below(dx, DyadicInteger(mpz_class(-x)))) << label;
    ASSERT_EQ(product(dx, dy).value(), x * y) << label;
    // (x d pivot - y d z) / d = x pivot - y z, d odd or even.
    for (const bool operated : {false, true}) {
      const mpz_class difference = x * pivot - (operated ? mpz_class(y * z) : mpz_class(0));
      const mpz_class divisor = divisor_factor == 0 ? mpz_class(1) : divisor_factor;
      DyadicInteger updated(x * divisor);
      fraction_free_update(updated, DyadicInteger(pivot), DyadicInteger(y * divisor), DyadicInteger(z),
                           operated, true, DyadicInteger(divisor), scratch);
      ASSERT_EQ(updated.value(), difference) << label << " operated " << operated;
      DyadicInteger undivided(x);
      fraction_free_update(undivided, DyadicInteger(pivot), dy, DyadicInteger(z), operated, false,
                           DyadicInteger(1), scratch);
      ASSERT_EQ(undivided.value(), difference) << label << " operated " << operated;
    }
  }
}

}  // namespace
}  // namespace ob::control
