#pragma once
// Owners of FLINT and Arb values (polynomials, balls, vectors and matrices of balls): each
// initialised on construction and cleared once, moved but not copied.

#include <acb.h>
#include <acb_mat.h>
#include <acb_poly.h>
#include <arb.h>
#include <flint/fmpz_poly.h>

#include <utility>

namespace ob::control {

// One value of a FLINT or Arb type T with its init and clear functions.
template <class T, void (*Init)(T*), void (*Clear)(T*)>
class ArbValue {
 public:
  ArbValue() { Init(value_); }
  ~ArbValue() { Clear(value_); }
  ArbValue(ArbValue&& other) noexcept {
    Init(value_);
    std::swap(value_[0], other.value_[0]);
  }
  ArbValue& operator=(ArbValue&& other) noexcept {
    std::swap(value_[0], other.value_[0]);
    return *this;
  }
  ArbValue(const ArbValue&) = delete;
  ArbValue& operator=(const ArbValue&) = delete;

  T* get() { return value_; }
  const T* get() const { return value_; }

 private:
  T value_[1];
};

inline void init_acb(acb_struct* x) {
  acb_init(x);
}
inline void clear_acb(acb_struct* x) {
  acb_clear(x);
}
inline void init_arb(arb_struct* x) {
  arb_init(x);
}
inline void clear_arb(arb_struct* x) {
  arb_clear(x);
}

using Acb = ArbValue<acb_struct, init_acb, clear_acb>;
using Arb = ArbValue<arb_struct, init_arb, clear_arb>;
using AcbPoly = ArbValue<acb_poly_struct, acb_poly_init, acb_poly_clear>;
using FmpzPoly = ArbValue<fmpz_poly_struct, fmpz_poly_init, fmpz_poly_clear>;

// n complex balls, each 0.
class AcbVector {
 public:
  explicit AcbVector(slong n) : n_(n), v_(_acb_vec_init(n)) {}
  ~AcbVector() { _acb_vec_clear(v_, n_); }
  AcbVector(const AcbVector&) = delete;
  AcbVector& operator=(const AcbVector&) = delete;

  acb_ptr get() { return v_; }
  acb_srcptr get() const { return v_; }
  acb_ptr operator[](slong i) { return v_ + i; }
  acb_srcptr operator[](slong i) const { return v_ + i; }
  slong size() const { return n_; }

 private:
  slong n_;
  acb_ptr v_;
};

// An n x n matrix of complex balls, each 0.
class AcbMatrix {
 public:
  explicit AcbMatrix(slong n) { acb_mat_init(m_, n, n); }
  ~AcbMatrix() { acb_mat_clear(m_); }
  AcbMatrix(const AcbMatrix&) = delete;
  AcbMatrix& operator=(const AcbMatrix&) = delete;

  acb_mat_struct* get() { return m_; }
  const acb_mat_struct* get() const { return m_; }

 private:
  acb_mat_t m_;
};

}  // namespace ob::control
