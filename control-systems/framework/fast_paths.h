#pragma once
// The typed fast paths (kernels computed on plain doubles instead of runtime values) give the
// same bits, errors and work steps as the runtime-value path they stand in for. The runtime
// path stays the reference: a thread can switch the fast paths off to compare the two.

namespace ob::control {

// Whether this thread takes the fast paths (the default).
bool fast_paths_enabled();

// Within its lifetime, this thread takes the runtime-value path everywhere.
class ReferencePathOnly {
 public:
  ReferencePathOnly();
  ~ReferencePathOnly();
  ReferencePathOnly(const ReferencePathOnly&) = delete;
  ReferencePathOnly& operator=(const ReferencePathOnly&) = delete;

 private:
  bool was_enabled_;
};

}  // namespace ob::control
