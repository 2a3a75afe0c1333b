#pragma once
// The figure font set: the embedded DejaVu Sans, Sans Bold and Sans Mono, seen through a private
// fontconfig configuration that knows no other face, so that a figure looks the same on every
// machine whatever fonts the system has. serif and sans-serif name DejaVu Sans, monospace names
// DejaVu Sans Mono, and any family that matches no face falls back to DejaVu Sans.

#include <fontconfig/fontconfig.h>

namespace ob::desktop {

// The process-wide configuration, built once on first use (any thread) and read-only after.
FcConfig* figure_font_config();

// Makes the private configuration the calling thread's default text font map, which the SVG
// renderer shapes figure text with. Cheap after the first call on a thread.
void use_figure_fonts();

}  // namespace ob::desktop
