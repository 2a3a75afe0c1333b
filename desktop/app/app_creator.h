#pragma once
// The window half of start-up: the application object built once the window exists, from the
// values of --open, --theme and --ask, and the warm-up thread, started once the first frame is on
// screen, that builds the model record before the user needs it.

#include <memory>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "platform/command_line.h"
#include "platform/window_runner.h"

namespace ob::desktop {

// "dark" or "light" exactly; anything else follows the system, which on this platform states no
// preference: the window then starts light.
bool start_dark(const std::optional<std::string>& theme);

// A new application object on the Home page with a fresh result channel.
std::unique_ptr<App> make_app(bool dark, std::shared_ptr<RepaintSignal> repaint, WorkerStarter start_worker);

// True when the window opens on the Home page: neither --ask nor --open was given. (An --open
// value that names nothing also leaves the Home page; its fonts are then baked all at once.)
bool starts_at_home(const CommandLine& line);

// Acts on --open: "control_systems/<key>" opens that capability and computes it at once,
// "control_systems" (with or without a slash) its overview; anything else leaves the Home page.
void apply_open_value(App& app, const std::string& value);

// Installs the fonts, applies the theme, builds the App and opens what --open names; the client
// starts the warm-up thread after the first frame. Called by the window runner once, on the
// window's thread.
std::unique_ptr<WindowClient> app_creator(const WindowContext& context, const CommandLine& line);

// The warm-up thread's body: builds the control model record and the search's reading index.
void warm_up();

}  // namespace ob::desktop
