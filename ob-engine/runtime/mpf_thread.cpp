#include "runtime/mpf_thread.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/mpf.h"

namespace ob::rt {
namespace {

// Made on the thread's first use of an mpf and released with the thread. MPFR keeps its
// exponent range and constant caches per thread: the range is widened to the largest MPFR
// allows (so results overflow only far beyond anything a number of the runtime can reach),
// and the caches are freed when the thread ends.
struct MpfThread {
  MpfThread() {
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
  }
  ~MpfThread() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }
  MpfThread(const MpfThread&) = delete;
  MpfThread& operator=(const MpfThread&) = delete;

  std::uint64_t precision = 53;
  bool constants_borrowed = false;
};

MpfThread& this_thread() {
  thread_local MpfThread state;
  return state;
}

}  // namespace

std::uint64_t mpf_precision() {
  return this_thread().precision;
}

Status set_mpf_precision(std::uint64_t bits) {
  if (bits == 0) return PyError::value("precision must be at least 1 bit");
  if (bits > kMaxMpfPrecision) {
    return PyError::unsupported("a precision beyond " + std::to_string(kMaxMpfPrecision) + " bits");
  }
  this_thread().precision = bits;
  return Ok{};
}

mpfr_prec_t mpf_working_precision() {
  const std::uint64_t precision = mpf_precision();
  return static_cast<mpfr_prec_t>(precision < 54 ? 117 : precision + 64);
}

mpfr_prec_t mpf_conversion_precision() {
  const std::uint64_t precision = mpf_precision();
  return static_cast<mpfr_prec_t>(precision < 64 ? 64 : precision);
}

MpfConstantsBorrow::MpfConstantsBorrow() {
  MpfThread& state = this_thread();
  if (state.constants_borrowed) {
    std::fputs("fatal: mpmath constants\n", stderr);
    std::abort();
  }
  state.constants_borrowed = true;
}

MpfConstantsBorrow::~MpfConstantsBorrow() {
  this_thread().constants_borrowed = false;
}

}  // namespace ob::rt
