/*
 * Collects the window's settings and hands them to the window runner together with a callback that
 * creates the app, then turns the runner's optional failure text into an exit code.
 */
#include "app/window_start.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/app_creator.h"
#include "app/console_texts.h"
#include "app/fonts.h"
#include "app/program_names.h"
#include "embedded/window_icon_png.h"
#include "platform/png_image.h"

namespace ob::desktop {

WindowOptions window_options() {
  WindowOptions options;
  options.title = display_name();
  options.app_id = program_name();
  options.width = kWindowWidth;
  options.height = kWindowHeight;
  options.min_width = kWindowMinWidth;
  options.min_height = kWindowMinHeight;
  options.icon = decode_png(window_icon_png());
  options.fonts = add_fonts;
  return options;
}

int run_window_face(const CommandLine& line) {
  WindowOptions options = window_options();
  // Must come before `run_window` takes the options, as it replaces the font loader that
  // `window_options` set.
  if (starts_at_home(line)) options.fonts = add_home_fonts;
  std::optional<std::string> failure =
      run_window(options, [&line](const WindowContext& context) { return app_creator(context, line); });
  if (!failure) return 0;
  const std::string text = window_failure_line(*failure);
  // Written by its length, so a percent sign in the failure text is not taken as a format.
  std::fwrite(text.data(), 1, text.size(), stderr);
  return 1;
}

}  // namespace ob::desktop
