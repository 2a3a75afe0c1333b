#pragma once
// A vector of Arb's balls that owns its storage: the coefficients of the certified polynomials
// and the entries of the certified matrices, freed by their owner.

#include <arb.h>

#include <utility>

namespace ob::control {

class BallVector {
 public:
  explicit BallVector(slong size) : size_(size), v_(_arb_vec_init(size)) {}
  BallVector(const BallVector& other) : BallVector(other.size_) { _arb_vec_set(v_, other.v_, size_); }
  BallVector(BallVector&& other) noexcept : size_(0), v_(nullptr) { swap(*this, other); }
  BallVector& operator=(BallVector other) noexcept {
    swap(*this, other);
    return *this;
  }
  ~BallVector() {
    if (v_ != nullptr) _arb_vec_clear(v_, size_);
  }
  friend void swap(BallVector& a, BallVector& b) noexcept {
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

}  // namespace ob::control
