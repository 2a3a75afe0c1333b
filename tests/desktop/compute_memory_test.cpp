// Memory over many computations on one page: an answer that replaces another frees what the old
// one held, and each computation's thread frees what it kept when it ends, so the heap in use
// after a thousand computations stands where it stood after twenty. Each compute runs on a thread
// of the program's own (a thread per computation, as in the window), each with other inputs, and
// frames are drawn between them; the answers come without figures, whose rasterising would take
// minutes here.

#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "app/navigation.h"
#include "measured_in_child.h"
#include "platform/threads.h"
#include "window_fixtures.h"

namespace compute_memory_test {

using namespace window_test;
using Clock = std::chrono::steady_clock;

// Workers ask for repaints from their own threads; the frames here are drawn regardless.
struct NoRepaint final : RepaintSignal {
  void request() override {}
};

// The bytes in use in every arena of the allocator (what the program holds, not what the
// allocator keeps free or the system lends).
std::size_t heap_in_use() {
  return mallinfo2().uordblks;
}

// Computes the Pade page with `theta` and n = 6 (the powers of theta in its coefficients outgrow a
// machine word, so each computation takes big integers from the numerics' pools) and draws
// frames until its answer is on the page; false when none came within a minute.
bool compute_with(HeadlessGui& gui, App& app, const std::string& theta) {
  CapabilityPage& page = *app.capability_page();
  for (InputField& field : page.form.fields) {
    if (field.symbol == "theta") field.value = theta;
    if (field.symbol == "n") field.value = "6";
  }
  start_compute(app);
  const Clock::time_point start = Clock::now();
  while (page.busy && Clock::now() - start < std::chrono::minutes(1)) {
    gui.frame(app);
    if (page.busy) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return !page.busy && page.result && page.result->solved;
}

TEST(ComputeMemory, AThousandAnswersOnOnePageHoldWhatTwentyHeld) {
  if (!ob::testing::kMemoryIsMeasured) GTEST_SKIP() << "the address sanitizer keeps freed memory";
  constexpr int kFirst = 20;
  constexpr int kAll = 1000;
  constexpr double kMostGrowthMegabytes = 10.0;
  HeadlessGui gui;
  std::unique_ptr<App> app = make_app(false, std::make_shared<NoRepaint>(), start_detached);
  open_capability(*app, kOwnModelId, "ctrl_pade", false);
  std::size_t after_first = 0;
  for (int i = 1; i <= kAll; ++i) {
    ASSERT_TRUE(compute_with(gui, *app, "1." + std::to_string(i))) << "computation " << i;
    if (i == kFirst) after_first = heap_in_use();
  }
  const double growth = (static_cast<double>(heap_in_use()) - static_cast<double>(after_first)) / (1 << 20);
  EXPECT_LT(growth, kMostGrowthMegabytes)
      << "MB more in use after " << kAll << " computations than after " << kFirst;
}

}  // namespace compute_memory_test
