#pragma once
// One frame of the window: the workers' results taken in, the window-wide shortcuts, then the
// top bar, the side panel, the central page and the About window.

#include "app/app_state.h"

namespace ob::desktop {

inline constexpr float kSidePanelMinWidth = 250.0f;
inline constexpr float kSidePanelMaxWidth = 560.0f;

// Called once per frame on the window's thread, between the GUI's new frame and its rendering.
void frame_update(App& app);

// The raw-input hook: a Ctrl+Enter press is taken out of the GUI's input (no widget sees it) and
// counted for the next frame; a Ctrl+K press is taken and moves the keyboard focus to the search
// box, a Ctrl+L press to the ask box. True when the press was taken.
bool take_key_press(App& app, int key, bool command);

// A box is to take the keyboard focus in the next frame (Ctrl+K, Ctrl+L, Tab or Shift+Tab to a
// text box of the input card, a page opened for a missing input).
bool focus_requested(const App& app);

// A question is being read: its reply may open a page with the focus in the input it lacks.
bool focus_awaited(const App& app);

}  // namespace ob::desktop
