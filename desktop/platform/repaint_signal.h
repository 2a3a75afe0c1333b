#pragma once
// A request, from any thread, that the window draw a new frame: a worker makes it after sending
// its result, so that the window takes the result in without waiting for the user's next input.

namespace ob::desktop {

class RepaintSignal {
 public:
  virtual ~RepaintSignal() = default;
  // Thread-safe; does nothing once the window is gone.
  virtual void request() = 0;
};

}  // namespace ob::desktop
