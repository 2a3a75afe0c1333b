#pragma once
// The per-thread state of the mpf arithmetic that its source files share: the exclusive use of
// the thread's constant caches for one decimal parse or one general power.

namespace ob::rt {

// Holds this thread's constants cache (pi, e, ln 2, ln 10, made by MPFR on first need) for
// its lifetime. Nothing that holds it calls back into the runtime, so it is never taken twice.
class MpfConstantsBorrow {
 public:
  MpfConstantsBorrow();
  ~MpfConstantsBorrow();
  MpfConstantsBorrow(const MpfConstantsBorrow&) = delete;
  MpfConstantsBorrow& operator=(const MpfConstantsBorrow&) = delete;
};

}  // namespace ob::rt
