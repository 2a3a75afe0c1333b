#pragma once
// The complex functions in which expression trees are evaluated. Each takes its real path
// when the imaginary part is exactly 0, so a real value stays real with an imaginary part of 0.

namespace ob::tree {

struct Complex {
  double re = 0.0;
  double im = 0.0;
};

// hypot of the parts: no overflow or underflow on the way.
double magnitude(Complex z);
Complex tree_mul(Complex a, Complex b);
Complex tree_sin(Complex z);
Complex tree_cos(Complex z);
Complex tree_tan(Complex z);
Complex tree_exp(Complex z);
Complex tree_log(Complex z);
Complex tree_pow(Complex z, Complex w);
Complex tree_asin(Complex z);
Complex tree_acos(Complex z);

}  // namespace ob::tree
