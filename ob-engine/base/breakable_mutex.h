#pragma once
// A mutex that marks itself broken when a holder leaves it by an exception, so that later
// holders can tell that the data it guards may be half changed. The mark is never cleared.

#include <atomic>
#include <exception>
#include <mutex>

namespace ob::base {

class BreakableMutex {
 public:
  class Guard {
   public:
    explicit Guard(BreakableMutex& mutex)
        : mutex_(mutex), lock_(mutex.mutex_), exceptions_(std::uncaught_exceptions()) {}
    ~Guard() {
      if (std::uncaught_exceptions() > exceptions_) mutex_.broken_.store(true);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    bool broken() const { return mutex_.broken_.load(); }

   private:
    BreakableMutex& mutex_;
    std::lock_guard<std::mutex> lock_;
    int exceptions_;
  };

  bool broken() const { return broken_.load(); }

 private:
  std::mutex mutex_;
  std::atomic<bool> broken_{false};
};

}  // namespace ob::base
