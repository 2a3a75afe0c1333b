// Hover texts held while the page moves under a still pointer: Compute brings its answer into
// view under the pointer, and a hover text nobody pointed at covered the value it explains.

#include <gtest/gtest.h>

#include "app/widgets.h"
#include "imgui_internal.h"
#include "window_fixtures.h"

namespace hover_text_test {

using namespace window_test;

// One frame of a window with a button and its hover text, the pointer at `pointer`; true when the
// hover text shows.
bool hover_text_shown(ImVec2 pointer) {
  ImGui::GetIO().MousePos = pointer;
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSize(ImVec2(400.0f, 200.0f));
  ImGui::Begin("##page", nullptr, ImGuiWindowFlags_NoDecoration);
  ImGui::Button("value", ImVec2(200.0f, 40.0f));
  hover_text("every digit");
  ImGui::End();
  ImGui::Render();
  const ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
  return tip != nullptr && tip->Active;
}

TEST(HoverTexts, WaitForThePointerToMoveOnceHeld) {
  HeadlessGui gui;
  const ImVec2 over(60.0f, 30.0f);
  // The pointer arrives over the button: a hold left by a page computed before ends.
  hover_text_shown(ImVec2(0.0f, 0.0f));
  hover_text_shown(over);
  EXPECT_TRUE(hover_text_shown(over));
  hold_hover_texts();
  EXPECT_FALSE(hover_text_shown(over));
  EXPECT_FALSE(hover_text_shown(over));  // still held: the pointer has not moved
  EXPECT_TRUE(hover_text_shown(ImVec2(62.0f, 31.0f)));
  EXPECT_TRUE(hover_text_shown(ImVec2(62.0f, 31.0f)));
}

}  // namespace hover_text_test
