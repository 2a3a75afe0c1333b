#pragma once
// Arb's balls as owned values for the Riccati solve's proof: a matrix of balls (a vector is one
// column) and a single ball, each freed by its owner.

#include <arb.h>
#include <arb_mat.h>

namespace ob::control {

class BallMatrix {
 public:
  BallMatrix(slong rows, slong cols) { arb_mat_init(m_, rows, cols); }
  BallMatrix(const BallMatrix& other) : BallMatrix(other.rows(), other.cols()) { arb_mat_set(m_, other.m_); }
  BallMatrix(BallMatrix&& other) noexcept : BallMatrix(0, 0) { arb_mat_swap(m_, other.m_); }
  BallMatrix& operator=(BallMatrix other) noexcept {
    arb_mat_swap(m_, other.m_);
    return *this;
  }
  ~BallMatrix() { arb_mat_clear(m_); }

  slong rows() const { return arb_mat_nrows(m_); }
  slong cols() const { return arb_mat_ncols(m_); }
  arb_ptr at(slong i, slong j) { return arb_mat_entry(m_, i, j); }
  arb_srcptr at(slong i, slong j) const { return arb_mat_entry(m_, i, j); }
  arb_mat_struct* get() { return m_; }
  const arb_mat_struct* get() const { return m_; }

 private:
  arb_mat_t m_;
};

class BallNumber {
 public:
  BallNumber() { arb_init(x_); }
  BallNumber(const BallNumber& other) : BallNumber() { arb_set(x_, other.x_); }
  BallNumber& operator=(const BallNumber& other) {
    arb_set(x_, other.x_);
    return *this;
  }
  ~BallNumber() { arb_clear(x_); }

  arb_ptr get() { return x_; }
  arb_srcptr get() const { return x_; }

 private:
  arb_t x_;
};

// X Y and X^T on balls.
inline BallMatrix ball_product(const BallMatrix& X, const BallMatrix& Y, slong prec) {
  BallMatrix Z(X.rows(), Y.cols());
  arb_mat_mul(Z.get(), X.get(), Y.get(), prec);
  return Z;
}
inline BallMatrix ball_transpose(const BallMatrix& X) {
  BallMatrix T(X.cols(), X.rows());
  arb_mat_transpose(T.get(), X.get());
  return T;
}

}  // namespace ob::control
