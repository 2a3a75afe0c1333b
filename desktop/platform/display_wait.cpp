#include "platform/display_wait.h"

#include <GLFW/glfw3.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>

// GLFW's native header declares this beside the X extensions' headers, which the window does
// not otherwise need.
extern "C" Display* glfwGetX11Display(void);

namespace ob::desktop {

DisplayWait::DisplayWait() : display_(glfwGetX11Display()) {
  int ends[2];
  if (display_ == nullptr || pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  read_end_ = ends[0];
  write_end_ = ends[1];
}

DisplayWait::~DisplayWait() {
  if (read_end_ >= 0) close(read_end_);
  if (write_end_ >= 0) close(write_end_);
}

void DisplayWait::wake() {
  if (write_end_ < 0) return glfwPostEmptyEvent();
  const char byte = 1;
  // A write that fails on a full pipe loses no wake: the pipe holds one already.
  [[maybe_unused]] const ssize_t written = write(write_end_, &byte, 1);
}

void DisplayWait::sleep(std::optional<double> seconds) {
  if (read_end_ < 0) {  // no display of X or no pipe: GLFW's own wait
    seconds ? glfwWaitEventsTimeout(*seconds) : glfwWaitEvents();
    return;
  }
  // Events already read into the queue (by the last frame's calls) are not on the socket.
  if (XPending(display_) == 0) {
    pollfd sources[] = {{ConnectionNumber(display_), POLLIN, 0}, {read_end_, POLLIN, 0}};
    const int timeout_ms =
        seconds ? static_cast<int>(std::min(std::ceil(*seconds * 1000.0), static_cast<double>(INT_MAX))) : -1;
    while (poll(sources, 2, timeout_ms) < 0 && errno == EINTR) {
    }
  }
  char drained[64];
  while (read(read_end_, drained, sizeof drained) > 0) {
  }
  glfwPollEvents();
}

}  // namespace ob::desktop
