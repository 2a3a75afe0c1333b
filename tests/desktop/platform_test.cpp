// The platform layer: worker threads and the command line.

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/command_line.h"
#include "platform/threads.h"
#include "text/utf8.h"

namespace platform_test {

using namespace ob::desktop;

// The tests start real threads and read back what the system reports about them, then check
// argument parsing and UTF-8 repair against tables of cases. own_stack_size() describes the thread
// that calls it, so it has to run inside the worker's body. Results come back through captured
// locals, which are read after a join or, for the detached thread, through an atomic flag.
std::size_t own_stack_size() {
  pthread_attr_t attributes;
  pthread_getattr_np(pthread_self(), &attributes);
  std::size_t size = 0;
  pthread_attr_getstacksize(&attributes, &size);
  pthread_attr_destroy(&attributes);
  return size;
}

TEST(WorkerThreads, RunTheirBodyOnA64MiBStack) {
  std::size_t stack = 0;
  std::optional<ScopedThread> thread = ScopedThread::start([&] { stack = own_stack_size(); });
  ASSERT_TRUE(thread.has_value());
  // The join makes the worker's plain write to stack visible here; reading it earlier would be a
  // data race.
  thread->join();
  EXPECT_GE(stack, kWorkerStackBytes);
}

TEST(WorkerThreads, NothingThrownLeavesTheThread) {
  // Atomic because a detached thread cannot be joined, so the loop below polls the flag while the
  // thread may be writing it.
  std::atomic<bool> after{false};
  {
    // An exception that leaves a thread's function calls std::terminate, so getting past this
    // block is the check itself.
    std::optional<ScopedThread> thread = ScopedThread::start([] { throw std::runtime_error("escaped"); });
    ASSERT_TRUE(thread.has_value());
  }  // joined by its destructor; the process is still alive
  // An int is not a std::exception, so a handler for that type alone would miss it. The flag is
  // set before the throw and shows that the body ran.
  ASSERT_TRUE(start_detached([&] {
    after = true;
    throw 42;
  }));
  // Waits at least one second, 500 sleeps of 2 ms, before giving up, and stops as soon as the flag
  // is set.
  for (int i = 0; i < 500 && !after; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(after);
}

TEST(WorkerThreads, TheProcessorCountIsKnownHere) {
  EXPECT_GE(processor_count(), 1u);
}

// A thread restricted to some of the processors counts only those, whatever the machine has.
TEST(WorkerThreads, TheProcessorCountFollowsTheAffinityMask) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  }
  // Tries one processor, then two where the mask allows two. They are picked from the allowed list
  // because the machine may have others this process cannot use.
  for (std::size_t wanted = 1; wanted <= std::min<std::size_t>(cpus.size(), 2); ++wanted) {
    unsigned counted = 0;
    // On Linux the mask belongs to a thread, so narrowing it in a separate one leaves the test's
    // own thread as it was.
    std::thread restricted([&] {
      cpu_set_t some;
      CPU_ZERO(&some);
      for (std::size_t i = 0; i < wanted; ++i) CPU_SET(cpus[i], &some);
      // If the mask cannot be set, counted stays 0 and the comparison fails.
      if (sched_setaffinity(0, sizeof some, &some) == 0) counted = processor_count();
    });
    restricted.join();
    EXPECT_EQ(counted, wanted);
  }
}

struct CommandLineCase {
  std::vector<std::string> args;
  ConsoleAction action;
  std::optional<std::string> open;
  std::optional<std::string> theme;
  std::optional<std::string> ask;
};

TEST(CommandLine, ReadsTheConsoleFaceAndTheWindowValues) {
  // A value option takes the next argument even if it looks like an option: in "--open --theme
  // light", open is "--theme" and theme is still "light". A repeated option keeps its first value,
  // and one at the end has none.
  const std::vector<CommandLineCase> cases = {
      {{"--help", "--version"}, ConsoleAction::Version, {}, {}, {}},
      {{"--selftest", "-h"}, ConsoleAction::Help, {}, {}, {}},
      {{"x", "-V"}, ConsoleAction::Version, {}, {}, {}},
      {{"--selftest"}, ConsoleAction::SelfTest, {}, {}, {}},
      {{"-v"}, ConsoleAction::None, {}, {}, {}},
      {{"--Version"}, ConsoleAction::None, {}, {}, {}},
      {{"--open"}, ConsoleAction::None, {}, {}, {}},
      {{"--open", "--theme", "light"}, ConsoleAction::None, "--theme", "light", {}},
      {{"--theme", "dark", "--theme", "light"}, ConsoleAction::None, {}, "dark", {}},
      {{"--ask", "lead compensator design: phi_max_deg = 30", "--open", "control_systems/ctrl_pade"},
       ConsoleAction::None,
       "control_systems/ctrl_pade",
       {},
       "lead compensator design: phi_max_deg = 30"},
      // A malformed byte shows as one U+FFFD, and the "(" after it stays.
      {{"--ask", "peak time \xc3\x28 zeta = 0.6, wn = 5"},
       ConsoleAction::None,
       {},
       {},
       "peak time \uFFFD( zeta = 0.6, wn = 5"},
  };
  for (const CommandLineCase& c : cases) {
    CommandLine line = read_command_line(c.args);
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.open, c.open) << shown;
    EXPECT_EQ(line.theme, c.theme) << shown;
    EXPECT_EQ(line.ask, c.ask) << shown;
  }
}

// A sequence broken off midway becomes one mark, as E2 82 does before "(". Bytes that cannot begin
// or continue a character get one each: ED does not allow A0 after it, so the surrogate gives
// three.
TEST(MalformedText, EachBrokenSequenceIsOneReplacementAndTheNextCharacterStays) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\xc3(b", "a\uFFFD(b"},                  // a lead byte whose continuation is missing
      {"\xff\xfe", "\uFFFD\uFFFD"},              // bytes that start nothing
      {"\xe2\x82(", "\uFFFD("},                  // a three-byte start broken off after two
      {"\xc0\x80", "\uFFFD\uFFFD"},              // an over-long form
      {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},    // a surrogate
      {"\xe2\x82\xac \u00e8", "\u20ac \u00e8"},  // well formed, kept
      {"\xe2\x82", "\uFFFD"},                    // cut off at the end
  };
  for (const auto& [given, shown] : cases) EXPECT_EQ(ob::text::valid_utf8(given), shown) << given;
  std::size_t length = 0;
  EXPECT_EQ(ob::text::decode_code_point("\xc3(", 0, &length), U'\uFFFD');
  // The length covers the bad byte alone, so a caller advancing by it lands on "(".
  EXPECT_EQ(length, 1u);
}

}  // namespace platform_test
