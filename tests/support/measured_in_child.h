#pragma once
// A computation run in a child process and measured there: the processor time the child used
// and how far its peak resident memory rose above what it held when it started. The child's
// own usage is its work alone, however busy the machine is. The free memory it inherits from
// the test process is given back before it starts, so that reusing it cannot hide the
// computation's memory; the peak then counts at least what was given back, never less than the
// computation needed.

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

namespace ob::testing {

struct ChildMeasure {
  std::string outcome;  // what the computation answered, empty when the child did not finish
  double seconds = 0;   // processor time, user and system
  double megabytes = 0;
};

// The computation under the address sanitizer keeps freed memory in quarantine (256 MB by
// default), so a peak says nothing there about the computation's own needs.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMemoryIsMeasured = false;
#else
inline constexpr bool kMemoryIsMeasured = true;
#endif

inline long resident_kilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

inline ChildMeasure measured_in_child(const std::function<std::string()>& computation) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // The free memory the test process holds would be reused unseen: it goes back first.
    malloc_trim(0);
    const long start_kilobytes = resident_kilobytes();
    const std::string report = std::to_string(start_kilobytes) + "\n" + computation();
    for (std::size_t written = 0; written < report.size();) {
      const ssize_t n = write(channel[1], report.data() + written, report.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(channel[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  close(channel[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const std::size_t line_end = report.find('\n');
  if (line_end == std::string::npos) return {};
  const long start_kilobytes = std::stol(report.substr(0, line_end));
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
  };
  return {report.substr(line_end + 1), seconds(usage.ru_utime) + seconds(usage.ru_stime),
          static_cast<double>(usage.ru_maxrss - start_kilobytes) / 1024.0};
}

// As measured_in_child, run again (three runs at most) while the run took `seconds` or more,
// and the fastest run kept: other work on a busy machine only ever adds processor time (shared
// caches, a sibling thread on the core), so a computation that runs away is over its bound in
// every run, and one that ran slow once because of its neighbours is not.
inline ChildMeasure fastest_in_child(const std::function<std::string()>& computation, double seconds) {
  ChildMeasure fastest = measured_in_child(computation);
  for (int run = 1; run < 3 && fastest.seconds >= seconds; ++run) {
    ChildMeasure again = measured_in_child(computation);
    if (again.seconds < fastest.seconds) fastest = std::move(again);
  }
  return fastest;
}

}  // namespace ob::testing
