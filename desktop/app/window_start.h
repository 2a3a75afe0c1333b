#pragma once
// The window face of the program: the window options (title, application id, sizes, icon) and
// the run of the window until it closes.

#include "platform/command_line.h"
#include "platform/window_runner.h"

namespace ob::desktop {

inline constexpr int kWindowWidth = 1320;
inline constexpr int kWindowHeight = 860;
inline constexpr int kWindowMinWidth = 760;
inline constexpr int kWindowMinHeight = 520;

// The title and application name from `display_name`, the application id from `program_name`,
// the sizes above and the built-in icon when it decodes.
WindowOptions window_options();

// Opens the window and runs it until it is closed: exit code 0. When no window can be made, the
// window-failure line goes to standard error: exit code 1.
int run_window_face(const CommandLine& line);

}  // namespace ob::desktop
