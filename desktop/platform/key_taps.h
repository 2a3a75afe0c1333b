#pragma once
// Two taps of one key that the X server stamps with one time (keys sent together, such as Shift+Tab
// and Tab typed in one burst) both reach the window. GLFW drops a key press stamped no later than
// the last press of that key, to skip the copy an input method sends back; a genuine second tap,
// which comes after the key's release, would be dropped with it.

namespace ob::desktop {

// Once GLFW has opened its display connection; nothing off X.
void keep_same_time_key_taps();

}  // namespace ob::desktop
