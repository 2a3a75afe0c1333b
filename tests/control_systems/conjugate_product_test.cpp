#include "numerics/conjugate_product.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "shown_result.h"

namespace ob::control {
namespace conjugate_product_test {

using namespace test_values;

PyValue ints(std::initializer_list<std::int64_t> values) {
  ValueList out;
  for (std::int64_t v : values) out.push_back(i(v));
  return L(std::move(out));
}

struct Case {
  PyValue a;
  PyValue b;
  std::string expected;
};

TEST(ImConjProduct, ImaginaryPartOfTheProductAsAPolynomialInW) {
  const std::vector<Case> cases = {
      // Im(N conj D) of 10/(s^3 + 3s^2 + 2s): 10 w^3 - 20 w, real at w = sqrt(2).
      {ints({10}), ints({1, 3, 2, 0}), "[10.0, 0.0, -20.0, 0.0]"},
      // Im(D conj N) of the same plant with N = 1: -w^3 + 2w, the opposite sign.
      {ints({1, 3, 2, 0}), ints({1}), "[-1.0, 0.0, 2.0, 0.0]"},
      // s^2 + 1 is real on the whole axis: the zero polynomial, trimmed.
      {ints({1, 0, 1}), ints({1}), "[0.0]"},
      // (1 + jw) conj(2 + jw) = w^2 + 2 + jw.
      {ints({1, 1}), ints({1, 2}), "[1.0, 0.0]"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(im_conj_product(c.a, c.b)), c.expected) << rt::value_repr(c.a);
}

}  // namespace conjugate_product_test
}  // namespace ob::control
