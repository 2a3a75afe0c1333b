#pragma once
// Owners of FLINT and Arb values (polynomials, balls, vectors and matrices of balls): each
// initialised on construction and cleared once, moved, and copied where the type has a set.

#include <acb.h>
#include <acb_mat.h>
#include <acb_poly.h>
#include <arb.h>
#include <arb_mat.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz_poly.h>

#include <utility>

namespace ob::control {

// One value of a FLINT or Arb type T with its init and clear functions, and its set function
// where copies are wanted.
template <class T, void (*Init)(T*), void (*Clear)(T*), void (*Set)(T*, const T*) = nullptr>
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
  ArbValue(const ArbValue& other) requires(Set != nullptr) {
    Init(value_);
    Set(value_, other.value_);
  }
  ArbValue& operator=(const ArbValue& other) requires(Set != nullptr) {
    Set(value_, other.value_);
    return *this;
  }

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
inline void set_acb(acb_struct* x, const acb_struct* y) {
  acb_set(x, y);
}
inline void init_arb(arb_struct* x) {
  arb_init(x);
}
inline void clear_arb(arb_struct* x) {
  arb_clear(x);
}
inline void set_arb(arb_struct* x, const arb_struct* y) {
  arb_set(x, y);
}

inline void init_arf(arf_struct* x) {
  arf_init(x);
}
inline void clear_arf(arf_struct* x) {
  arf_clear(x);
}

using Arf = ArbValue<arf_struct, init_arf, clear_arf>;
using Acb = ArbValue<acb_struct, init_acb, clear_acb, set_acb>;
using Arb = ArbValue<arb_struct, init_arb, clear_arb, set_arb>;
using FmpqPoly = ArbValue<fmpq_poly_struct, fmpq_poly_init, fmpq_poly_clear, fmpq_poly_set>;
using AcbPoly = ArbValue<acb_poly_struct, acb_poly_init, acb_poly_clear>;
using FmpzPoly = ArbValue<fmpz_poly_struct, fmpz_poly_init, fmpz_poly_clear>;

// n real balls, each 0.
class ArbVector {
 public:
  explicit ArbVector(slong size) : size_(size), v_(_arb_vec_init(size)) {}
  ArbVector(const ArbVector& other) : ArbVector(other.size_) { _arb_vec_set(v_, other.v_, size_); }
  ArbVector(ArbVector&& other) noexcept : size_(0), v_(nullptr) { swap(*this, other); }
  ArbVector& operator=(ArbVector other) noexcept {
    swap(*this, other);
    return *this;
  }
  ~ArbVector() {
    if (v_ != nullptr) _arb_vec_clear(v_, size_);
  }
  friend void swap(ArbVector& a, ArbVector& b) noexcept {
    std::swap(a.size_, b.size_);
    std::swap(a.v_, b.v_);
  }

  slong size() const { return size_; }
  arb_ptr get() { return v_; }
  arb_srcptr get() const { return v_; }
  arb_ptr operator[](slong i) { return v_ + i; }
  arb_srcptr operator[](slong i) const { return v_ + i; }
  arb_ptr back() { return v_ + size_ - 1; }
  arb_srcptr back() const { return v_ + size_ - 1; }

 private:
  slong size_;
  arb_ptr v_;
};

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

// The midpoint of a ball rounded to the nearest double.
inline double nearest_double(const Arb& x) {
  return arf_get_d(arb_midref(x.get()), ARF_RND_NEAR);
}

// A rows x cols matrix of real balls, each 0 (a vector is one column).
class ArbMatrix {
 public:
  ArbMatrix(slong rows, slong cols) { arb_mat_init(m_, rows, cols); }
  ArbMatrix(const ArbMatrix& other) : ArbMatrix(other.rows(), other.cols()) { arb_mat_set(m_, other.m_); }
  ArbMatrix(ArbMatrix&& other) noexcept : ArbMatrix(0, 0) { arb_mat_swap(m_, other.m_); }
  ArbMatrix& operator=(ArbMatrix other) noexcept {
    arb_mat_swap(m_, other.m_);
    return *this;
  }
  ~ArbMatrix() { arb_mat_clear(m_); }

  slong rows() const { return arb_mat_nrows(m_); }
  slong cols() const { return arb_mat_ncols(m_); }
  arb_ptr at(slong i, slong j) { return arb_mat_entry(m_, i, j); }
  arb_srcptr at(slong i, slong j) const { return arb_mat_entry(m_, i, j); }
  arb_mat_struct* get() { return m_; }
  const arb_mat_struct* get() const { return m_; }

 private:
  arb_mat_t m_;
};

}  // namespace ob::control
