#pragma once
// The texts of the console face.

#include <string>

namespace ob::desktop {

// "OMBRIX Control Systems 1.2.0 (model control_systems)" and a line break.
std::string version_line();

// "usage: ombrix-control-systems [--open ...] ... | --selftest | --version" and a line break.
std::string usage_line();

// "OMBRIX could not open its window: " with the error and a line break.
std::string window_failure_line(const std::string& error);

}  // namespace ob::desktop
