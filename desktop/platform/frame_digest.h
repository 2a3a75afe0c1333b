#pragma once
// A digest of what a frame drew, to tell whether two frames look alike: the toolkit sizes
// auto-sized windows and scroll bars a frame or two after their contents change, so the window
// draws until two frames in a row come out the same.

#include <cstdint>

#include "imgui.h"

namespace ob::desktop {

// Over every draw list's vertices, indices and commands (clip rectangles and textures).
std::uint64_t frame_digest(const ImDrawData& data);

}  // namespace ob::desktop
