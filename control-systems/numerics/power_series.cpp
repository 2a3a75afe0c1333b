#include "numerics/power_series.h"

#include <cmath>
#include <cstring>

namespace ob::control {
namespace {

// A complex number's real and imaginary part in one SSE2 register.
using Pair = double __attribute__((vector_size(16)));
using PairMask = long long __attribute__((vector_size(16)));

Pair load(const Complex& z) {
  Pair p;
  std::memcpy(&p, reinterpret_cast<const double*>(&z), sizeof p);
  return p;
}

void store(Pair p, Complex& z) {
  std::memcpy(reinterpret_cast<double*>(&z), &p, sizeof p);
}

// x y as the compiler's complex product forms it: real part xr yr - xi yi, imaginary part
// xr yi + xi yr (a subtraction is the sum with the negation, and a sum's order does not change its
// bits), both in one register. Where both parts would be NaN the compiler's product takes another
// route (it recovers infinities), and so does this one.
Pair product_lanes(const Complex& x, const Complex& y) {
  const Pair real_part = {x.real(), x.real()};
  const Pair imaginary_part = {x.imag(), x.imag()};
  const Pair y_lanes = load(y);
  const Pair swapped = {y.imag(), y.real()};
  const PairMask negate_first = {static_cast<long long>(0x8000000000000000ULL), 0};
  const Pair cross =
      reinterpret_cast<Pair>(reinterpret_cast<PairMask>(imaginary_part * swapped) ^ negate_first);
  const Pair product = real_part * y_lanes + cross;
  if (std::isnan(product[0]) && std::isnan(product[1])) return load(x * y);
  return product;
}

}  // namespace

Series series_of(const std::vector<Complex>& lowest_first, std::size_t terms) {
  Series out(terms, 0.0);
  for (std::size_t j = 0; j < lowest_first.size() && j < terms; ++j) out[j] = lowest_first[j];
  return out;
}

Series product(const Series& a, const Series& b, std::size_t terms) {
  Series c;
  product_into(a, b, terms, c);
  return c;
}

// Each sum formed in the order of the scalar loop, every product with both parts in one register.
void product_into(const Series& a, const Series& b, std::size_t terms, Series& c) {
  c.assign(terms, 0.0);
  for (std::size_t i = 0; i < terms; ++i) {
    if (a[i] == 0.0) continue;
    for (std::size_t j = 0; i + j < terms; ++j) store(load(c[i + j]) + product_lanes(a[i], b[j]), c[i + j]);
  }
}

Series sum(Series a, const Series& b) {
  for (std::size_t i = 0; i < kSeriesTerms; ++i) a[i] += b[i];
  return a;
}

Series scaled(Series a, Complex factor) {
  for (Complex& c : a) c *= factor;
  return a;
}

// The same recurrence with its products' sums formed as in product_into.
Series reciprocal(const Series& a, std::size_t terms) {
  Series r(terms, 0.0);
  r[0] = 1.0 / a[0];
  for (std::size_t j = 1; j < terms; ++j) {
    Pair total = {0.0, 0.0};
    for (std::size_t i = 1; i <= j; ++i) {
      if (a[i] != 0.0) total = total + product_lanes(a[i], r[j - i]);
    }
    Complex sum;
    store(total, sum);
    r[j] = -sum * r[0];
  }
  return r;
}

Series series_in_u(const std::vector<Complex>& in_v, double T, std::size_t terms) {
  Series out;
  series_in_u_into(in_v, T, terms, out);
  return out;
}

void series_in_u_into(const std::vector<Complex>& in_v, double T, std::size_t terms, Series& out) {
  out.assign(terms, 0.0);
  double scale = 1.0;
  for (std::size_t j = 0; j < in_v.size() && j < terms; ++j, scale /= T) out[j] = in_v[j] * scale;
}

Series series_about(const std::vector<Complex>& coefficients, Complex centre, double T) {
  std::vector<Complex> c = coefficients;
  std::vector<Complex> taylor(c.size());
  for (std::size_t j = 0; j < c.size(); ++j) {
    for (std::size_t i = 1; i < c.size() - j; ++i) c[i] += centre * c[i - 1];
    taylor[j] = c[c.size() - 1 - j];
  }
  return series_in_u(taylor, T);
}

std::vector<Complex> polynomial_product(const std::vector<Complex>& a, const std::vector<Complex>& b) {
  std::vector<Complex> c(a.size() + b.size() - 1, 0.0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
  }
  return c;
}

std::vector<Complex> taylor_shift(std::vector<Complex> p, Complex shift) {
  taylor_shift_in_place(p, shift);
  return p;
}

void taylor_shift_in_place(std::vector<Complex>& p, Complex shift) {
  const std::size_t degree = p.size() - 1;
  for (std::size_t k = 0; k < degree; ++k) {
    for (std::size_t j = degree; j-- > k;) p[j] += shift * p[j + 1];
  }
}

}  // namespace ob::control
