/*
 * Draws one model's topics and capabilities as a tree and turns a click into a page change. The
 * drawing functions only record clicks in a BrowserClicks passed down by reference; model_browser
 * acts on them once the tree is complete, so the page and the highlighted row stay the same while
 * rows are drawn. A reveal request is taken out of the app state before drawing, so it acts for a
 * single frame.
 */
#include "app/model_browser.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "app/fonts.h"
#include "app/navigation.h"
#include "app/plain_text.h"
#include "app/widgets.h"
#include "bridge/model_index.h"
#include "imgui.h"

namespace ob::desktop {
namespace {

using CapabilityRef = std::pair<std::string, std::string>;  // (model id, key)

constexpr float kBrowserEm = 13.5f;

struct BrowserClicks {
  std::optional<CapabilityRef> capability;
  std::optional<std::string> overview;
};

bool lists(const IndexTopic& topic, std::string_view key) {
  return std::any_of(topic.caps.begin(), topic.caps.end(),
                     [&](const IndexCapability& cap) { return cap.key == key; });
}

void topic_rows(const IndexTopic& topic, const std::string& model_id,
                const std::optional<CapabilityRef>& reveal, const std::optional<CapabilityRef>& open,
                BrowserClicks& clicks) {
  ImFont* row_font = font(FontFamily::Proportional, kBrowserEm);
  ImGui::PushFont(row_font);
  for (const IndexCapability& cap : topic.caps) {
    const bool selected = open && open->first == model_id && open->second == cap.key;
    // Titles may be equal, or equal once cut short, so the key keeps the ids of the rows in a
    // topic apart.
    ImGui::PushID(cap.key.c_str());
    // A row cannot wrap: a title too long for the panel ends with an ellipsis and shows whole on hover.
    const std::string title = plain_text(cap.title);
    // Measured with the font pushed above; another font would cut the title at the wrong width.
    const std::string shown = elided(title, row_font, ImGui::GetContentRegionAvail().x);
    if (ImGui::Selectable((shown + "##row").c_str(), selected))
      clicks.capability = CapabilityRef{model_id, cap.key};
    if (shown != title) hover_text(title);
    ImGui::PopID();
    // Acts on the item just drawn, so it has to follow the row; 0.5 centres it in the panel.
    if (selected && reveal) ImGui::SetScrollHereY(0.5f);
  }
  ImGui::PopFont();
}

void model_tree(const IndexModel& model, const std::optional<CapabilityRef>& reveal,
                const std::optional<CapabilityRef>& open, const Palette& palette, BrowserClicks& clicks) {
  std::size_t count = 0;
  for (const IndexTopic& topic : model.topics) count += topic.caps.size();
  const std::string overview = "Overview \u00B7 " + std::to_string(count) + " capabilities";
  if (link(overview, font(FontFamily::Proportional, kSmallEm), palette.accent)) clicks.overview = model.id;
  ImGui::PushID(model.id.c_str());
  for (const IndexTopic& topic : model.topics) {
    // Applies to the next tree node only, so it stands before TreeNodeEx; without a reveal the
    // section keeps the state the user left it in. A key listed under two topics unfolds both.
    if (reveal && reveal->first == model.id && lists(topic, reveal->second)) ImGui::SetNextItemOpen(true);
    ImGui::PushFont(font(FontFamily::Proportional, kBrowserEm));
    ImGui::PushStyleColor(ImGuiCol_Text, palette.muted);
    const bool open_section = ImGui::TreeNodeEx(topic.name.c_str(), ImGuiTreeNodeFlags_SpanAvailWidth);
    // Popped before the rows, so that only the heading is muted.
    ImGui::PopStyleColor();
    ImGui::PopFont();
    if (open_section) {
      topic_rows(topic, model.id, reveal, open, clicks);
      ImGui::TreePop();
    }
  }
  ImGui::PopID();
}

}  // namespace

void model_browser(App& app, const Palette& palette) {
  const std::optional<CapabilityRef> reveal = std::exchange(app.reveal_capability, std::nullopt);
  std::optional<CapabilityRef> open;
  if (const CapabilityPage* page = app.capability_page())
    open = CapabilityRef{std::string(page->model_entry->id), page->key};
  BrowserClicks clicks;
  if (const IndexModel* model = find_index_model(model_index(), kOwnModelId)) {
    model_tree(*model, reveal, open, palette, clicks);
  }
  if (clicks.capability) {
    open_capability(app, clicks.capability->first, clicks.capability->second, /*compute_at_once=*/true);
    // open_capability has just set this again, which would scroll the list under the pointer in
    // the next frame.
    app.reveal_capability.reset();  // the row the user just clicked is in view already
  }
  if (clicks.overview) open_overview(app, *clicks.overview);
}

}  // namespace ob::desktop
