#include "platform/threads.h"

#include <flint/flint.h>
#include <sched.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace ob::desktop {
namespace {

// The thread's entry: owns the body, and swallows whatever escapes it. Bodies catch their own
// failures where they can report them; this is the last net, so a failure never ends the process.
// FLINT and Arb keep caches per thread that its end does not free (the pool of GMP integers
// behind large fmpz values, a block of some 4000 at a time, and Arb's constants): with a thread
// per computation each answer would keep some 0.2 MB for good, so the thread frees them last.
void* run_body(void* raw) {
  {
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(raw));
    try {
      (*body)();
    } catch (...) {
    }
  }
  flint_cleanup();
  return nullptr;
}

std::optional<pthread_t> start_thread(std::function<void()> body, bool detached) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return std::nullopt;
  bool configured = pthread_attr_setstacksize(&attributes, kWorkerStackBytes) == 0 &&
                    pthread_attr_setdetachstate(
                        &attributes, detached ? PTHREAD_CREATE_DETACHED : PTHREAD_CREATE_JOINABLE) == 0;
  auto owned = std::make_unique<std::function<void()>>(std::move(body));
  pthread_t handle{};
  bool started = configured && pthread_create(&handle, &attributes, run_body, owned.get()) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) return std::nullopt;
  owned.release();  // the thread owns it now
  return handle;
}

}  // namespace

std::optional<ScopedThread> ScopedThread::start(std::function<void()> body) {
  std::optional<pthread_t> handle = start_thread(std::move(body), /*detached=*/false);
  if (!handle) return std::nullopt;
  return ScopedThread(*handle);
}

ScopedThread::ScopedThread(ScopedThread&& other) noexcept
    : handle_(other.handle_), joinable_(std::exchange(other.joinable_, false)) {}

ScopedThread::~ScopedThread() {
  join();
}

void ScopedThread::join() {
  if (joinable_) pthread_join(handle_, nullptr);
  joinable_ = false;
}

bool start_detached(std::function<void()> body) {
  return start_thread(std::move(body), /*detached=*/true).has_value();
}

// The affinity mask, not the processors online: under taskset or a container's CPU limit the
// process may run on fewer processors than the machine has.
unsigned processor_count() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return static_cast<unsigned>(CPU_COUNT(&allowed));
  long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<unsigned>(count) : 0;
}

}  // namespace ob::desktop
