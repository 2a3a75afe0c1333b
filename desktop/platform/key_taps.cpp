#include "platform/key_taps.h"

#include <array>
#include <cstdint>

// Last: Xlib's extension header defines macros named min and max.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

extern "C" Display* glfwGetX11Display(void);

namespace ob::desktop {
namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// What the display connection last read of one key.
struct KeyTaps {
  Time last_press = 0;  // as handed on, 0 before the first
  bool released = false;
};

// Every key event passes through Xlib's conversion from the wire, in the order the server sent it,
// before any of its readers (GLFW, an input method) sees it. Only the window's thread reads the
// connection.
WireToEvent convert_press = nullptr;
WireToEvent convert_release = nullptr;
std::array<KeyTaps, 256> taps;

// The server's times are 32-bit milliseconds that wrap around.
bool not_later(Time time, Time than) {
  const auto ahead = static_cast<std::uint32_t>(time - than);
  return ahead == 0 || ahead >= (std::uint32_t{1} << 31);
}

Bool press_from_wire(Display* display, XEvent* event, xEvent* wire) {
  const Bool kept = convert_press(display, event, wire);
  if (!kept || event->type != KeyPress || event->xkey.keycode >= taps.size()) return kept;
  KeyTaps& key = taps[event->xkey.keycode];
  // A press after the key's release is a tap of its own: stamped a millisecond after the one
  // before, it is no longer taken for an input method's copy of it.
  if (key.released && key.last_press != 0 && not_later(event->xkey.time, key.last_press))
    event->xkey.time = static_cast<std::uint32_t>(key.last_press + 1);
  key.last_press = event->xkey.time;
  key.released = false;
  return kept;
}

Bool release_from_wire(Display* display, XEvent* event, xEvent* wire) {
  const Bool kept = convert_release(display, event, wire);
  if (kept && event->type == KeyRelease && event->xkey.keycode < taps.size())
    taps[event->xkey.keycode].released = true;
  return kept;
}

}  // namespace

void keep_same_time_key_taps() {
  Display* display = glfwGetX11Display();
  if (display == nullptr || convert_press != nullptr) return;
  XLockDisplay(display);
  convert_press = XESetWireToEvent(display, KeyPress, press_from_wire);
  convert_release = XESetWireToEvent(display, KeyRelease, release_from_wire);
  XUnlockDisplay(display);
}

}  // namespace ob::desktop
