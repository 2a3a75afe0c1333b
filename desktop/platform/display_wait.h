#pragma once
// The event loop's sleep: until the window's display connection has input, another thread wakes
// it, or a time limit passes. GLFW's own wait is woken from other threads by an event sent on the
// window's display connection, and the sending thread's flush reads whatever input has arrived
// into that connection's queue, where the loop's poll of the socket no longer sees it: a key, or
// a worker's finished result, would then wait out the whole time limit. Here other threads wake
// the loop through a pipe of its own and never touch the connection.

#include <optional>

struct _XDisplay;

namespace ob::desktop {

class DisplayWait {
 public:
  // Once GLFW has opened the window.
  DisplayWait();
  ~DisplayWait();
  DisplayWait(const DisplayWait&) = delete;
  DisplayWait& operator=(const DisplayWait&) = delete;

  // From any thread: ends the current or the next sleep.
  void wake();
  // On the loop's thread, once the window is open: sleeps until input, a wake or `seconds` (none:
  // no limit), then hands the display's queued events to GLFW's callbacks.
  void sleep(std::optional<double> seconds);

 private:
  _XDisplay* display_;  // GLFW's connection, none off X
  int read_end_ = -1;
  int write_end_ = -1;
};

}  // namespace ob::desktop
