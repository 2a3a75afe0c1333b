/*
 * Scans the slots for a matching index and, on a miss, builds one and appends it under a second
 * lock, without scanning again.
 */
#include "search/reading_index_cache.h"

namespace ob::search {

SharedReadingIndex ReadingIndexCache::get(const void* identity, std::uint64_t fingerprint,
                                          const std::function<ReadingIndex()>& build) {
  {
    base::BreakableMutex::Guard guard(mutex_);
    if (!guard.broken())
      for (const Slot& slot : slots_)
        if (slot.identity == identity && slot.fingerprint == fingerprint) return slot.index;
  }
  SharedReadingIndex built = std::make_shared<const ReadingIndex>(build());
  base::BreakableMutex::Guard guard(mutex_);
  if (guard.broken()) return built;
  // A hit does not move its slot, so the 65th store drops the earliest stored index, however
  // recently used; callers still holding it keep it alive.
  if (slots_.size() >= kCapacity) slots_.erase(slots_.begin());
  slots_.push_back(Slot{identity, fingerprint, built});
  return built;
}

// A pair stored twice by racing threads counts twice.
std::size_t ReadingIndexCache::size() {
  base::BreakableMutex::Guard guard(mutex_);
  return slots_.size();
}

}  // namespace ob::search
