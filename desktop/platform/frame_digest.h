#pragma once
// A digest of what a frame drew, to tell whether two frames look alike: the toolkit sizes
// auto-sized windows and scroll bars a frame or two after their contents change, so the window
// draws until two frames in a row come out the same.

#include <cstdint>

#include "imgui.h"

namespace ob::desktop {

// Over every draw list's vertices, indices and commands (clip rectangles and textures), and the
// count of texture uploads.
std::uint64_t frame_digest(const ImDrawData& data);

// Counts a picture handed to the graphics card. A texture's name is used again once deleted, so
// a frame drawn with a new picture could have the draw data of the one on screen; the count
// makes it differ.
void note_texture_upload();

}  // namespace ob::desktop
