#pragma once
// sum() of floats: Neumaier's compensated sum. Exact compensation keeps 0.1 added ten times at
// 1.0, and an overflowed sum stays infinite. The builtin and the typed fast paths share it.

#include <cmath>

namespace ob::rt {

class CompensatedSum {
 public:
  explicit CompensatedSum(double start) : sum_(start) {}

  void add(double x) {
    const double t = sum_ + x;
    if (std::fabs(sum_) >= std::fabs(x)) {
      compensation_ += (sum_ - t) + x;
    } else {
      compensation_ += (x - t) + sum_;
    }
    sum_ = t;
  }

  double total() const {
    if (std::isfinite(compensation_) && compensation_ != 0.0) return sum_ + compensation_;
    return sum_;
  }

 private:
  double sum_;
  double compensation_ = 0.0;
};

}  // namespace ob::rt
