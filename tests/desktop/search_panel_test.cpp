// The side panel's search box and results list on a headless GUI: Ctrl+K, typing, the arrow
// keys, Enter and Escape, and the highlight of the selected row.

#include "app/search_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/navigation.h"
#include "bridge/search_hits.h"
#include "window_fixtures.h"

namespace search_panel_test {

using namespace window_test;

constexpr int kDownKey = 264;  // the window backend's key indices
constexpr int kUpKey = 265;
constexpr int kEscapeKey = 256;

class SearchPanel : public ::testing::Test {
 protected:
  SearchPanel() {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_DownArrow] = kDownKey;
    io.KeyMap[ImGuiKey_UpArrow] = kUpKey;
    io.KeyMap[ImGuiKey_Escape] = kEscapeKey;
  }

  // Ctrl+K as the window's raw-input hook sees it, then frames until the box has the focus.
  void focus_box() {
    EXPECT_TRUE(take_key_press(*app, 'K', /*command=*/true));
    gui.frame(*app);
    gui.frame(*app);
  }

  void type(const char* text) {
    ImGui::GetIO().AddInputCharactersUTF8(text);
    gui.frame(*app);
  }

  // One press of a key: down for a frame, then up for a frame.
  void press(int key) {
    ImGui::GetIO().KeysDown[key] = true;
    gui.frame(*app);
    ImGui::GetIO().KeysDown[key] = false;
    gui.frame(*app);
  }

  HeldWorkers workers;
  HeadlessGui gui;
  std::unique_ptr<App> app = make_app(false, std::make_shared<CountingRepaint>(), workers.starter());
};

TEST_F(SearchPanel, CtrlKTypingDownAndEnterOpenTheSecondHit) {
  gui.frame(*app);
  focus_box();
  type("routh");
  EXPECT_EQ(app->search_text, "routh");
  EXPECT_EQ(app->selected_hit, 0u);
  press(kDownKey);
  EXPECT_EQ(app->selected_hit, 1u);
  press(HeadlessGui::kEnterKey);
  const CapabilityPage* page = app->capability_page();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->key, "ctrl_stable_gain_range");  // "routh": the Hurwitz test, then this one
  EXPECT_TRUE(page->busy);
  EXPECT_EQ(workers.bodies.size(), 1u);  // one computation, not a second one for the Enter
  EXPECT_EQ(app->search_text, "routh");  // the list stays
}

TEST_F(SearchPanel, TheSelectionStaysInsideTheListAndTypingResetsIt) {
  gui.frame(*app);
  focus_box();
  type("gain");
  press(kUpKey);
  EXPECT_EQ(app->selected_hit, 0u);
  const std::size_t hits = search("gain", kSearchListLimit).size();
  ASSERT_GE(hits, 3u);
  for (std::size_t i = 0; i < hits + 2; ++i) press(kDownKey);
  EXPECT_EQ(app->selected_hit, hits - 1);
  press(kUpKey);
  EXPECT_EQ(app->selected_hit, hits - 2);
  type(" margin");
  EXPECT_EQ(app->selected_hit, 0u);
}

// The highlight left on the second hit, a click away, Ctrl+K (which selects the query) and the same
// query typed again at once, as a burst reaches one frame: the new query starts on the first
// hit, so Down and Enter open the second.
TEST_F(SearchPanel, AQueryTypedAgainAtOnceStartsOnTheFirstHit) {
  gui.frame(*app);
  focus_box();
  type("routh");
  press(kDownKey);
  ASSERT_EQ(app->selected_hit, 1u);
  gui.click_on_nothing(*app);
  focus_box();
  gui.frame(*app);
  type("routh");
  EXPECT_EQ(app->search_text, "routh");
  EXPECT_EQ(app->selected_hit, 0u);
  press(kDownKey);
  press(HeadlessGui::kEnterKey);
  ASSERT_NE(app->capability_page(), nullptr);
  EXPECT_EQ(app->capability_page()->key, search("routh", kSearchListLimit).at(1).key);
}

TEST_F(SearchPanel, EscapeEmptiesTheBoxAndEnterOnNoMatchOpensNothing) {
  gui.frame(*app);
  focus_box();
  type("qqqqzzzz");
  press(HeadlessGui::kEnterKey);
  EXPECT_TRUE(std::holds_alternative<HomePage>(app->page));
  focus_box();
  type(" lqr");
  press(kEscapeKey);
  EXPECT_EQ(app->search_text, "");
}

// Escape as the window's input hands it over (taken out of the GUI's input while a box is edited):
// the search box is emptied and left.
TEST_F(SearchPanel, EscapeTakenFromTheGuiEmptiesTheBoxAndLeavesIt) {
  gui.frame(*app);
  focus_box();
  type("lqr");
  EXPECT_TRUE(take_key_press(*app, kEscapeKey, /*command=*/false));
  gui.frame(*app);
  gui.frame(*app);
  EXPECT_EQ(app->search_text, "");
  EXPECT_FALSE(ImGui::IsAnyItemActive());
}

// The highlight is the page shown: a page opened from elsewhere (a question, a link) moves it to
// that page's row, or off the list when the page is no hit; typing a query puts it back on the
// first hit.
TEST_F(SearchPanel, TheHighlightFollowsThePageShown) {
  const std::vector<SearchHit> hits = search("lyapunov", kSearchListLimit);
  ASSERT_GE(hits.size(), 2u);
  gui.frame(*app);
  focus_box();
  type("lyapunov");
  press(HeadlessGui::kEnterKey);
  ASSERT_NE(app->capability_page(), nullptr);
  EXPECT_EQ(app->selected_hit, 0u);
  open_capability(*app, kOwnModelId, "ctrl_peak_time", /*compute_at_once=*/false);
  gui.frame(*app);
  EXPECT_EQ(app->selected_hit, hits.size());
  open_capability(*app, kOwnModelId, hits[1].key, /*compute_at_once=*/false);
  gui.frame(*app);
  EXPECT_EQ(app->selected_hit, 1u);
  focus_box();
  type("gramian");
  EXPECT_EQ(app->selected_hit, 0u);
}

TEST_F(SearchPanel, KeysDoNothingWithoutTheFocus) {
  app->search_text = "routh";
  gui.frame(*app);
  press(kDownKey);
  press(kEscapeKey);
  press(HeadlessGui::kEnterKey);
  EXPECT_EQ(app->selected_hit, 0u);
  EXPECT_EQ(app->search_text, "routh");
  EXPECT_TRUE(std::holds_alternative<HomePage>(app->page));
}

TEST(SearchHighlight, TheDarkThemeIsStrongerThanTheLight) {
  const ImU32 accent = IM_COL32(224, 48, 111, 255);
  EXPECT_EQ(highlight_fill(accent, true), IM_COL32(49, 11, 24, 56));
  EXPECT_EQ(highlight_fill(accent, false), IM_COL32(22, 5, 11, 26));
}

// The toolkit blends straight colours: what the screen shows of `fill` over `under`.
int blended(ImU32 fill, ImU32 under, int shift) {
  const float alpha = static_cast<float>((fill >> IM_COL32_A_SHIFT) & 0xFFu) / 255.0f;
  return static_cast<int>(std::lround(static_cast<float>((fill >> shift) & 0xFFu) * alpha +
                                      static_cast<float>((under >> shift) & 0xFFu) * (1.0f - alpha)));
}

TEST(SearchHighlight, ShowsAsTheScaledAccentOverThePanelInBothThemes) {
  struct Case {
    bool dark;
    int red, green, blue;  // the accent over the panel at the theme's share
  };
  for (const Case& c : {Case{true, 74, 37, 55}, Case{false, 237, 217, 230}}) {
    const Palette& colours = palette(c.dark);
    const ImU32 drawn = straight_alpha(highlight_fill(colours.accent, c.dark));
    SCOPED_TRACE(c.dark ? "dark" : "light");
    EXPECT_NEAR(blended(drawn, colours.panel, IM_COL32_R_SHIFT), c.red, 1);
    EXPECT_NEAR(blended(drawn, colours.panel, IM_COL32_G_SHIFT), c.green, 1);
    EXPECT_NEAR(blended(drawn, colours.panel, IM_COL32_B_SHIFT), c.blue, 1);
  }
  EXPECT_EQ(straight_alpha(IM_COL32(0, 0, 0, 0)), IM_COL32(0, 0, 0, 0));
}

}  // namespace search_panel_test
