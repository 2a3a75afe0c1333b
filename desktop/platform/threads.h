#pragma once
// Worker threads with the program's 64 MiB stack (the procedures recurse through the runtime),
// and the processor count.

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <optional>

namespace ob::desktop {

inline constexpr std::size_t kWorkerStackBytes = std::size_t{64} << 20;

// A thread that its starter joins (the self-test's workers). The body runs inside a catch-all:
// nothing it throws leaves the thread.
class ScopedThread {
 public:
  // The running thread, or nothing when the system could not start one.
  static std::optional<ScopedThread> start(std::function<void()> body);

  ScopedThread(ScopedThread&& other) noexcept;
  ScopedThread& operator=(ScopedThread&&) = delete;
  ScopedThread(const ScopedThread&) = delete;
  ~ScopedThread();  // joins

  void join();

 private:
  explicit ScopedThread(pthread_t handle) : handle_(handle), joinable_(true) {}
  pthread_t handle_{};
  bool joinable_ = false;
};

// Starts a thread that nobody waits for (the window's computations). False when the system
// could not start one. The body runs inside a catch-all, as above.
bool start_detached(std::function<void()> body);

// The logical processors the calling thread may run on (its affinity mask); when the mask cannot
// be read, those the system reports online; 0 when it reports none.
unsigned processor_count();

}  // namespace ob::desktop
