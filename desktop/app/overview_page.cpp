/*
 * Lays out a model's topics as a grid of cards below a header card. overview_page picks the column
 * count from the width left, cuts the topics into rows of that length and draws each row as its
 * own table. A clicked key travels back up through `clicked` and is acted on after the last row,
 * because opening a capability replaces the page being drawn.
 */
#include "app/overview_page.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/fonts.h"
#include "app/navigation.h"
#include "app/widgets.h"
#include "imgui.h"

namespace ob::desktop {
namespace {

std::size_t capability_count(const IndexModel& model) {
  std::size_t count = 0;
  for (const IndexTopic& topic : model.topics) count += topic.caps.size();
  return count;
}

void overview_header_card(const IndexModel& model, const Palette& palette) {
  label(upper_case(model.field), font(FontFamily::Bold, 11.5f), palette.muted);
  wrapped_label(model.display, font(FontFamily::Bold, 26.0f));
  wrapped_label(model.summary, font(FontFamily::Proportional, kBodyEm), palette.muted);
  label(overview_counts_line(model), font(FontFamily::Proportional, kSmallEm), palette.accent);
}

void topic_card(const IndexTopic& topic, const Palette& palette, std::optional<std::string>& clicked) {
  wrapped_label(topic.name, font(FontFamily::Bold, 15.0f));
  add_space(2.0f);
  ImFont* body = font(FontFamily::Proportional, kBodyEm);
  for (const IndexCapability& cap : topic.caps) {
    if (link(cap.title, body, palette.accent, cap.key)) clicked = cap.key;
  }
}

// The table keeps all `columns` even for a short last row, so a lone card there is as wide as
// those above it.
void topic_row(std::span<const IndexTopic> topics, int columns, const Palette& palette,
               std::optional<std::string>& clicked) {
  // Pushed and popped outside the test, so the style stack stays balanced when BeginTable returns
  // false.
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(4.0f, 0.0f));
  if (ImGui::BeginTable("##topics", columns, ImGuiTableFlags_SizingStretchSame)) {
    for (const IndexTopic& topic : topics) {
      next_cell();
      ImGui::PushID(topic.name.c_str());
      Frame frame(card_frame(palette));
      topic_card(topic, palette, clicked);
      ImGui::PopID();
    }
    ImGui::EndTable();
  }
  ImGui::PopStyleVar();
}

}  // namespace

int topic_columns(float available_width) {
  // Written as a negation so that NaN, which fails every comparison, also gives 1 and never
  // reaches the cast to int. Otherwise 800 points give 2 columns, 300 give 0 raised to 1, and 1500
  // give 4 lowered to 3.
  if (!(available_width >= 0.0f)) return 1;
  return std::clamp(static_cast<int>(std::floor(available_width / 360.0f)), 1, 3);
}

std::string overview_counts_line(const IndexModel& model) {
  return std::to_string(capability_count(model)) + " capabilities in " + std::to_string(model.topics.size()) +
         " topics \u00B7 version " + model.version;
}

void overview_page(App& app, const Palette& palette, std::string_view model_id) {
  const IndexModel* model = find_index_model(model_index(), model_id);
  if (model == nullptr) return;
  {
    Frame frame(card_frame(palette));
    overview_header_card(*model, palette);
  }
  add_space(10.0f);
  const int columns = topic_columns(ImGui::GetContentRegionAvail().x);
  std::optional<std::string> clicked;
  const std::span<const IndexTopic> topics(model->topics);
  for (std::size_t first = 0; first < topics.size(); first += columns) {
    // Every row's table has the same name, so the index of its first topic tells them apart.
    ImGui::PushID(static_cast<int>(first));
    // The last row takes what is left: 7 topics in 3 columns make rows of 3, 3 and 1.
    topic_row(topics.subspan(first, std::min<std::size_t>(columns, topics.size() - first)), columns, palette,
              clicked);
    ImGui::PopID();
    add_space(6.0f);
  }
  if (clicked) open_capability(app, model->id, *clicked, /*compute_at_once=*/true);
}

}  // namespace ob::desktop
