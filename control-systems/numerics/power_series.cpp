#include "numerics/power_series.h"

namespace ob::control {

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

void product_into(const Series& a, const Series& b, std::size_t terms, Series& c) {
  c.assign(terms, 0.0);
  for (std::size_t i = 0; i < terms; ++i) {
    if (a[i] == 0.0) continue;
    for (std::size_t j = 0; i + j < terms; ++j) c[i + j] += a[i] * b[j];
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

Series reciprocal(const Series& a, std::size_t terms) {
  Series r(terms, 0.0);
  r[0] = 1.0 / a[0];
  for (std::size_t j = 1; j < terms; ++j) {
    Complex total = 0.0;
    for (std::size_t i = 1; i <= j; ++i) {
      if (a[i] != 0.0) total += a[i] * r[j - i];
    }
    r[j] = -total * r[0];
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
