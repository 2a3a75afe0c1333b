#pragma once
// Runs a test's body at another mpf precision and gives the thread back its previous one.

#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/mpf.h"

namespace ob::rt::testing {

class MpfPrecisionScope {
 public:
  explicit MpfPrecisionScope(std::uint64_t bits) : previous_(mpf_precision()) {
    EXPECT_TRUE(set_mpf_precision(bits).ok());
  }
  ~MpfPrecisionScope() { (void)set_mpf_precision(previous_); }
  MpfPrecisionScope(const MpfPrecisionScope&) = delete;
  MpfPrecisionScope& operator=(const MpfPrecisionScope&) = delete;

 private:
  std::uint64_t previous_;
};

}  // namespace ob::rt::testing
