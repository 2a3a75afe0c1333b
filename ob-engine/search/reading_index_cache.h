#pragma once
// Reading indexes kept for the process: at most 64, oldest first, keyed by the model record's
// identity and its pack's fingerprint. The lock is held only to scan, drop and append; building
// runs outside it, so two threads that miss together both build and both store.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/breakable_mutex.h"
#include "search/reading_index.h"

namespace ob::search {

class ReadingIndexCache {
 public:
  static constexpr std::size_t kCapacity = 64;

  // The stored index of (identity, fingerprint), or a new one from `build`, stored unless the
  // lock is broken (then nothing is looked up or stored any more).
  SharedReadingIndex get(const void* identity, std::uint64_t fingerprint,
                         const std::function<ReadingIndex()>& build);

  std::size_t size();
  base::BreakableMutex& mutex() { return mutex_; }

 private:
  struct Slot {
    const void* identity;
    std::uint64_t fingerprint;
    SharedReadingIndex index;
  };
  base::BreakableMutex mutex_;
  std::vector<Slot> slots_;  // oldest first
};

}  // namespace ob::search
