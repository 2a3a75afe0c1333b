#pragma once
// Everything that moves the window from one page to another or starts work, on the window's
// thread. Pages are replaced, never stacked.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_state.h"

namespace ob::desktop {

inline constexpr const char* kThreadStartFailedMessage =
    "This computation could not be started. Press Compute to try again.";

// Opens a capability page prefilled with its worked example and, when asked, computes it at
// once. Nothing changes for another model or a key without a form.
void open_capability(App& app, std::string_view model_id, std::string_view key, bool compute_at_once);

// The overview page of a model, scrolled to its top.
void open_overview(App& app, std::string model_id);

void open_home(App& app);

// Starts a computation of the open capability page; nothing on another page. A computation of
// the page that is still running is superseded: its result will be dropped, and the newest
// Compute starts as soon as it reports. A thread that cannot be started shows an error on the
// page instead of leaving it busy.
void start_compute(App& app);

// After a theme switch, or when an answer arrives with figures of the theme before the switch:
// when the open page is not busy and its figures are in the other theme, a thread rasterises
// them again for the current one. Nothing happens when no thread can be started.
void rerender_figures(App& app);

// A compute thread has reported: its place is free, and a computation waiting for it starts.
void compute_thread_finished(App& app, std::uint64_t compute_id);

}  // namespace ob::desktop
