// The window's start: the first frame of the Home page drawn with only the sizes it needs, the
// other sizes baked after it, in place.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/app_creator.h"
#include "app/navigation.h"
#include "platform/command_line.h"
#include "window_fixtures.h"

namespace first_frame_fonts_test {

using namespace window_test;

// Where a frame's vertices are and their colours, in drawing order, and the triangles: the same
// texts in the same fonts lay out the same whatever else the atlas holds (only the texture
// coordinates differ between atlases).
struct Shapes {
  std::vector<float> places;
  std::vector<ImU32> colours;
  std::vector<ImDrawIdx> triangles;
  bool operator==(const Shapes&) const = default;
};

Shapes shapes_of_frame(HeadlessGui& gui, App& app) {
  gui.frame(app);
  Shapes shapes;
  const ImDrawData& data = *ImGui::GetDrawData();
  for (int i = 0; i < data.CmdListsCount; ++i) {
    const ImDrawList& list = *data.CmdLists[i];
    for (const ImDrawVert& vertex : list.VtxBuffer) {
      shapes.places.insert(shapes.places.end(), {vertex.pos.x, vertex.pos.y});
      shapes.colours.push_back(vertex.col);
    }
    shapes.triangles.insert(shapes.triangles.end(), list.IdxBuffer.begin(), list.IdxBuffer.end());
  }
  return shapes;
}

// The first frames of an App on the page `open` sets, drawn in a GUI whose atlas `add` fills.
std::vector<Shapes> first_frames(void (*add)(ImFontAtlas&), void (*open)(App&), bool bake_pending = false) {
  HeadlessGui gui(add);
  if (bake_pending) bake_pending_fonts(*ImGui::GetIO().Fonts);
  HeldWorkers workers;
  std::unique_ptr<App> app = make_app(false, std::make_shared<CountingRepaint>(), workers.starter());
  open(*app);
  std::vector<Shapes> frames;
  // The toolkit sizes auto-sized windows a frame or two after their contents appear.
  for (int frame = 0; frame < 3; ++frame) frames.push_back(shapes_of_frame(gui, *app));
  return frames;
}

void stay_home(App&) {}

// A page with most of the sizes: headings, a form, the Compute button, a formula.
void open_pade(App& app) {
  open_capability(app, kOwnModelId, "ctrl_pade", /*compute_at_once=*/false);
}

TEST(FirstFrameFonts, TheHomePageDrawsTheSameWithItsOwnSizesAlone) {
  const std::vector<Shapes> all = first_frames(add_fonts, stay_home);
  ASSERT_FALSE(all.front().places.empty());
  EXPECT_EQ(first_frames(add_home_fonts, stay_home), all);
  // The comparison sees a missing size: a capability page drawn with the Home sizes differs.
  EXPECT_NE(first_frames(add_home_fonts, open_pade), first_frames(add_fonts, open_pade));
}

TEST(FirstFrameFonts, ThePendingSizesAreBakedInPlaceAndThenEveryPageDrawsTheSame) {
  EXPECT_EQ(first_frames(add_home_fonts, open_pade, /*bake_pending=*/true),
            first_frames(add_fonts, open_pade));

  HeadlessGui full;
  std::vector<std::pair<FontFamily, float>> every_size;
  for (const FontSet::Entry& entry : installed_fonts()->entries)
    every_size.emplace_back(entry.family, entry.em);

  HeadlessGui home(add_home_fonts);
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  ImFont* body = font(FontFamily::Proportional, kBodyEm);
  ImFont* title = font(FontFamily::Bold, 26.0f);
  EXPECT_FALSE(installed_fonts()->has(FontFamily::Math, 21.0f));
  want_glyphs("Ж");  // typed before the bake: one bake brings the sizes and the character
  ASSERT_TRUE(bake_pending_fonts(atlas));
  for (const auto& [family, em] : every_size) EXPECT_TRUE(installed_fonts()->has(family, em)) << em;
  EXPECT_EQ(installed_fonts()->entries.size(), every_size.size());
  // The fonts of the first frame keep their addresses, and the body text stays the default.
  EXPECT_EQ(font(FontFamily::Proportional, kBodyEm), body);
  EXPECT_EQ(font(FontFamily::Bold, 26.0f), title);
  EXPECT_EQ(ImGui::GetIO().FontDefault, body);
  for (ImFont* f : {body, font(FontFamily::Bold, 24.0f), font(FontFamily::MathItalic, 21.0f)}) {
    EXPECT_NE(f->FindGlyphNoFallback(0x03C9), nullptr);
    EXPECT_NE(f->FindGlyphNoFallback(0x0416), nullptr);
  }
  // Nothing is left to bake.
  EXPECT_FALSE(bake_pending_fonts(atlas));
}

TEST(FirstFrameFonts, OnlyAStartWithoutAPageToOpenOrAQuestionIsAtHome) {
  struct Case {
    std::vector<std::string> args;
    bool home;
  };
  const Case cases[] = {
      {{}, true},
      {{"--theme", "dark"}, true},
      {{"--open", "control_systems/ctrl_pade"}, false},
      {{"--open", "control_systems"}, false},
      {{"--ask", "peak time"}, false},
      {{"--theme", "light", "--ask", ""}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(starts_at_home(read_command_line(c.args)), c.home) << (c.args.empty() ? "" : c.args.back());
  }
}

}  // namespace first_frame_fonts_test
