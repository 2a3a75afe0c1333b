#pragma once
// Owners of FLINT and Arb values (polynomials and their factors, balls, vectors and matrices of balls): each
// initialised on construction and cleared once, moved, and copied where the type has a set.

#include <acb.h>
#include <acb_poly.h>
#include <arb.h>
#include <arb_mat.h>
#include <arb_poly.h>
#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>
#include <flint/fmpz_vec.h>

#include <type_traits>
#include <utility>

namespace ob::control {

// One value of a FLINT or Arb type T with its init and clear functions, and its set function
// (T*, const T*) where copies are wanted. Whether there is one is told by its type, not by
// comparing a library function's address, which g++ does not take as a constant under the
// sanitizers.
template <class T, void (*Init)(T*), void (*Clear)(T*), auto Set = nullptr>
class ArbValue {
  static constexpr bool kCopyable = !std::is_null_pointer_v<decltype(Set)>;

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
  ArbValue(const ArbValue& other) requires kCopyable {
    Init(value_);
    Set(value_, other.value_);
  }
  ArbValue& operator=(const ArbValue& other) requires kCopyable {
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

inline void init_mag(mag_struct* x) {
  mag_init(x);
}
inline void clear_mag(mag_struct* x) {
  mag_clear(x);
}

inline void init_fmpz(fmpz* x) {
  fmpz_init(x);
}
inline void clear_fmpz(fmpz* x) {
  fmpz_clear(x);
}

inline void init_fmpq(fmpq* x) {
  fmpq_init(x);
}
inline void clear_fmpq(fmpq* x) {
  fmpq_clear(x);
}

using Fmpz = ArbValue<fmpz, init_fmpz, clear_fmpz>;
using Fmpq = ArbValue<fmpq, init_fmpq, clear_fmpq>;
using Arf = ArbValue<arf_struct, init_arf, clear_arf>;
using Mag = ArbValue<mag_struct, init_mag, clear_mag>;
using Acb = ArbValue<acb_struct, init_acb, clear_acb, set_acb>;
using Arb = ArbValue<arb_struct, init_arb, clear_arb, set_arb>;
using FmpqPoly = ArbValue<fmpq_poly_struct, fmpq_poly_init, fmpq_poly_clear, fmpq_poly_set>;
using AcbPoly = ArbValue<acb_poly_struct, acb_poly_init, acb_poly_clear>;
using ArbPoly = ArbValue<arb_poly_struct, arb_poly_init, arb_poly_clear>;
using FmpzPoly = ArbValue<fmpz_poly_struct, fmpz_poly_init, fmpz_poly_clear>;
using FmpzPolyFactors = ArbValue<fmpz_poly_factor_struct, fmpz_poly_factor_init, fmpz_poly_factor_clear>;

// n balls of a FLINT vector type (T the element), each 0: copied element by element, moved by
// their storage.
template <class T, T* (*Init)(slong), void (*Clear)(T*, slong), void (*Set)(T*, const T*, slong)>
class BallVectorOf {
 public:
  explicit BallVectorOf(slong size) : size_(size), v_(Init(size)) {}
  BallVectorOf(const BallVectorOf& other) : BallVectorOf(other.size_) { Set(v_, other.v_, size_); }
  BallVectorOf(BallVectorOf&& other) noexcept : size_(0), v_(nullptr) { swap(*this, other); }
  BallVectorOf& operator=(BallVectorOf other) noexcept {
    swap(*this, other);
    return *this;
  }
  ~BallVectorOf() {
    if (v_ != nullptr) Clear(v_, size_);
  }
  friend void swap(BallVectorOf& a, BallVectorOf& b) noexcept {
    std::swap(a.size_, b.size_);
    std::swap(a.v_, b.v_);
  }

  slong size() const { return size_; }
  T* get() { return v_; }
  const T* get() const { return v_; }
  T* operator[](slong i) { return v_ + i; }
  const T* operator[](slong i) const { return v_ + i; }
  T* back() { return v_ + size_ - 1; }
  const T* back() const { return v_ + size_ - 1; }

 private:
  slong size_;
  T* v_;
};

// FLINT's vector functions are static inline in its headers: these give them external linkage.
inline arb_ptr init_arb_vector(slong n) {
  return _arb_vec_init(n);
}
inline void clear_arb_vector(arb_ptr v, slong n) {
  _arb_vec_clear(v, n);
}
inline void set_arb_vector(arb_ptr v, arb_srcptr w, slong n) {
  _arb_vec_set(v, w, n);
}
inline acb_ptr init_acb_vector(slong n) {
  return _acb_vec_init(n);
}
inline void clear_acb_vector(acb_ptr v, slong n) {
  _acb_vec_clear(v, n);
}
inline void set_acb_vector(acb_ptr v, acb_srcptr w, slong n) {
  _acb_vec_set(v, w, n);
}

inline fmpz* init_fmpz_vector(slong n) {
  return _fmpz_vec_init(n);
}
inline void clear_fmpz_vector(fmpz* v, slong n) {
  _fmpz_vec_clear(v, n);
}
inline void set_fmpz_vector(fmpz* v, const fmpz* w, slong n) {
  _fmpz_vec_set(v, w, n);
}

using FmpzVector = BallVectorOf<fmpz, init_fmpz_vector, clear_fmpz_vector, set_fmpz_vector>;
using ArbVector = BallVectorOf<arb_struct, init_arb_vector, clear_arb_vector, set_arb_vector>;
using AcbVector = BallVectorOf<acb_struct, init_acb_vector, clear_acb_vector, set_acb_vector>;

// A rows x cols matrix of integers, each 0.
class FmpzMatrix {
 public:
  FmpzMatrix(slong rows, slong cols) { fmpz_mat_init(m_, rows, cols); }
  ~FmpzMatrix() { fmpz_mat_clear(m_); }
  FmpzMatrix(const FmpzMatrix&) = delete;
  FmpzMatrix& operator=(const FmpzMatrix&) = delete;

  fmpz* at(slong i, slong j) { return fmpz_mat_entry(m_, i, j); }
  fmpz_mat_struct* get() { return m_; }
  const fmpz_mat_struct* get() const { return m_; }

 private:
  fmpz_mat_t m_;
};

// A rows x cols matrix of rationals, each 0.
class FmpqMatrix {
 public:
  FmpqMatrix(slong rows, slong cols) { fmpq_mat_init(m_, rows, cols); }
  ~FmpqMatrix() { fmpq_mat_clear(m_); }
  FmpqMatrix(const FmpqMatrix&) = delete;
  FmpqMatrix& operator=(const FmpqMatrix&) = delete;

  slong rows() const { return fmpq_mat_nrows(m_); }
  slong cols() const { return fmpq_mat_ncols(m_); }
  fmpq* at(slong i, slong j) { return fmpq_mat_entry(m_, i, j); }
  const fmpq* at(slong i, slong j) const { return fmpq_mat_entry(m_, i, j); }
  fmpq_mat_struct* get() { return m_; }
  const fmpq_mat_struct* get() const { return m_; }

 private:
  fmpq_mat_t m_;
};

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
