#pragma once
// The window thread's application object: the page on show, the channel on which workers report,
// the theme, and the one-frame requests between the window's regions. Only the window's thread
// reads or writes it; workers get copies of what they need.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/figure_textures.h"
#include "app/tab_order.h"
#include "bridge/ask_flow.h"
#include "bridge/capability_form.h"
#include "bridge/compute_result.h"
#include "bridge/model_document.h"
#include "bridge/model_table.h"
#include "bridge/workers.h"
#include "platform/repaint_signal.h"
#include "raster/figure_item.h"

namespace ob::desktop {

// A figure as a page keeps it: its texture (none when the figure has no picture) and its texts.
struct PageFigure {
  std::unique_ptr<FigureTexture> texture;
  FigureItem item;
};

struct CapabilityPage {
  std::string key;
  std::string title;
  std::string topic;
  CapabilityForm form;
  std::vector<PageFigure> figures;
  std::optional<ComputeResult> result;
  std::optional<std::string> request_text;
  const ModelEntry* model_entry = nullptr;
  const CapData* capability_data = nullptr;
  bool figures_dark = false;
  bool figures_not_redrawn = false;  // the re-render for the theme on show failed
  bool busy = false;
  // The answer of the computation asked for on the page on show is brought into view when it
  // arrives; that of the computation a page starts when it opens is not (the page opens at its top).
  bool answer_to_reveal = false;
  CardFocus card_focus;  // where Tab has put the keyboard focus in the input card
  // At most one computation of a page runs at a time: the id of the one running, and the newest
  // Compute pressed meanwhile, which starts when the running one reports.
  std::optional<std::uint64_t> running_id;
  std::optional<ComputeJob> waiting_job;
};

struct HomePage {};

struct OverviewPage {
  std::string model_id;
};

using Page = std::variant<HomePage, OverviewPage, CapabilityPage>;

// Starts a detached worker thread with the program's stack; false when none could be started.
using WorkerStarter = std::function<bool(std::function<void()> body)>;

// The side panel's width until the user drags its edge.
inline constexpr float kSidePanelWidth = 330.0f;

// Compute threads that may run at once, current and superseded ones together.
inline constexpr unsigned kMaxComputeThreads = 4;

struct App {
  App(ResultSender sender, ResultReceiver receiver)
      : result_sender(std::move(sender)), result_receiver(std::move(receiver)) {}

  Page page = HomePage{};
  ResultSender result_sender;
  ResultReceiver result_receiver;
  std::optional<std::string> focus_input;  // the input that takes keyboard focus on the next frame
  std::optional<std::pair<std::string, std::string>> reveal_capability;  // (model id, key)
  std::string search_text;                                               // the side panel's search box
  std::size_t selected_hit = 0;  // the highlighted row of the search results
  // The capability page (model id, key) whose opening the highlight last followed; none for the
  // Home and Overview pages.
  std::optional<std::pair<std::string, std::string>> highlighted_page;
  bool focus_search = false;              // Ctrl+K: the search box takes the keyboard focus
  bool focus_ask = false;                 // Ctrl+L: the ask box takes the keyboard focus
  std::string ask_text;                   // the ask box, or the --ask question
  std::optional<AskPrefill> ask_prefill;  // the last question that was read
  std::optional<AskNotice> ask_message;   // the last question that was not read
  std::optional<std::pair<std::string, std::string>> asked_capability;  // (model id, key) it opened
  std::uint64_t ask_id = 0;  // the newest question; an outcome of an older one is dropped
  bool asking = false;       // the newest question is being read
  // The newest computation's id. It also changes when a page opens, so that a result always
  // belongs to the page it was computed for.
  std::uint64_t compute_id = 0;
  bool dark = false;
  bool about_open = false;
  bool page_changed = false;
  // Frames in which the central page's scroll is held after a page opened, as little from its top
  // as shows the input that takes the focus: the toolkit would scroll to it from where the page
  // before stood.
  int new_page_frames = 0;
  // The central page's view as the last frame had it, and the frames left in which the place that
  // holds the keyboard focus is brought into view after the view changed size: a resize lays the
  // page out again (a right-hand box moves below its row when the form becomes one column).
  float page_view_width = 0.0f;
  float page_view_height = 0.0f;
  int resized_frames = 0;
  float side_panel_width = kSidePanelWidth;  // as the user dragged it, for the rest of the run
  unsigned command_enter_presses = 0;        // Ctrl+Enter presses taken out of the GUI's input
  // Escape pressed while a text box was edited, taken out of the GUI's input for this frame: the box
  // keeps what was typed (the search box is emptied, as Escape there does).
  bool escape_in_box = false;
  unsigned compute_threads = 0;  // started and not yet reported

  std::shared_ptr<RepaintSignal> repaint;
  WorkerStarter start_worker;
  std::shared_ptr<const FigureServices> figure_services;  // null: answers come without figures
  TextureMaker make_texture;                              // null: figures are shown without pictures

  CapabilityPage* capability_page() { return std::get_if<CapabilityPage>(&page); }
};

}  // namespace ob::desktop
