// Figures on the desktop side: the engine's figure list read into rasterised items, the page's
// textures made from them, and the figures section that shows them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/figures_section.h"
#include "app/navigation.h"
#include "app/result_intake.h"
#include "bridge/capability_form.h"
#include "bridge/compute_bridge.h"
#include "bridge/figure_bridge.h"
#include "core/solve_json.h"
#include "figure_document.h"
#include "figures/figure_entry.h"
#include "figures/sampling/figure_clock.h"
#include "platform/threads.h"
#include "raster/figure_items.h"
#include "synthetic_pack.h"
#include "window_fixtures.h"

namespace figures_test {

using namespace window_test;
using figure_test::figure_document;

// Pastes the texts into the JSON without escaping, so neither argument may contain a double quote
// or a backslash.
std::string record(const std::string& slug, const std::string& svg) {
  return R"({"slug":")" + slug + R"(","title":"T )" + slug + R"(","svg":")" + svg + R"(","caption":"C"})";
}

TEST(FigureItems, ReadTheEngineListInOrderWithAPictureEach) {
  // Single quotes keep the SVG valid inside the JSON string that record() builds.
  const std::string drawable = "<svg xmlns='http://www.w3.org/2000/svg' width='52' height='34'/>";
  // The four elements are a good figure, one with a broken SVG, an object whose members are
  // missing or of the wrong type, and a bare number. Each must still give an item, so that
  // positions in the result match the engine's list.
  const std::string list = "[" + record("k-live-1", drawable) + "," + record("k-live-2", "<svg") + "," +
                           R"({"slug":7,"title":null,"caption":"only a caption"})" + ",3]";
  const std::vector<FigureItem> items = figure_items(list, false, 2.0f);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].slug, "k-live-1");
  EXPECT_EQ(items[0].title, "T k-live-1");
  EXPECT_EQ(items[0].caption, "C");
  EXPECT_EQ(items[0].svg, drawable);
  ASSERT_TRUE(items[0].image);
  // 52 units wide at scale 2 gives 104 pixels.
  EXPECT_EQ(items[0].image->width, 104u);
  EXPECT_EQ(items[1].slug, "k-live-2") << "a figure that does not render keeps its texts";
  EXPECT_FALSE(items[1].image);
  EXPECT_EQ(items[2].slug, "") << "members that are not strings read as empty texts";
  EXPECT_EQ(items[2].caption, "only a caption");
  EXPECT_FALSE(items[2].image) << "an empty SVG text has no picture";
  EXPECT_EQ(items[3].slug + items[3].title + items[3].caption + items[3].svg, "")
      << "an element that is no object";
}

TEST(FigureItems, TextThatIsNotOneArrayGivesNone) {
  // Covers empty text, text after the array, other JSON kinds, an array cut short and, last, a
  // valid array with nothing in it.
  for (const char* text : {"", "[] x", "{}", "\"[]\"", "[", "null", "[]"}) {
    EXPECT_TRUE(figure_items(text, false, 1.0f).empty()) << text;
  }
  // The empty object still counts as an element, so one item comes back.
  EXPECT_EQ(figure_items("[{}] \t\r\n", false, 1.0f).size(), 1u) << "white space may follow the array";
}

// The worked example of a capability through the compute step and then the figure step, on
// one thread, as a compute worker runs them. The figures' clock stands still, so that two runs
// sample alike however slowly the machine (or a sanitized build) runs them.
std::vector<FigureItem> worked_example_figures(const std::string& key, bool dark) {
  // The worker fills this by reference, so it has to be joined before the list is returned.
  std::vector<FigureItem> figures;
  std::optional<ScopedThread> worker = ScopedThread::start([&] {
    const ob::figures::ScopedFigureClock frozen([]() -> std::uint64_t { return 5'000'000; });
    const std::optional<CapabilityForm> form = capability_form(key);
    // A failed ASSERT leaves only this lambda, not the calling test; the list then stays empty,
    // and the caller has to check for that.
    ASSERT_TRUE(form);
    auto [result, request_text] = compute_request(model_table()[0], *form);
    ASSERT_TRUE(result.solved) << result.message;
    // Takes the request text that the compute step wrote, so both steps work on the same request.
    figures = compute_figures(model_table()[0], request_text, dark, 2.0f);
  });
  EXPECT_TRUE(worker.has_value()) << "no thread started";
  if (worker) worker->join();
  return figures;
}

TEST(ComputeFigures, GivesEveryFigureOfASolvedAnswerDrawnInTheTheme) {
  const std::vector<FigureItem> light = worked_example_figures("ctrl_pade", false);
  const std::vector<FigureItem> dark = worked_example_figures("ctrl_pade", true);
  ASSERT_FALSE(light.empty());
  ASSERT_LE(light.size(), 4u);
  ASSERT_EQ(light.size(), dark.size());
  for (std::size_t i = 0; i < light.size(); ++i) {
    // The slug is the key with its underscore turned into a hyphen, then a number counted from 1.
    EXPECT_EQ(light[i].slug, "ctrl-pade-live-" + std::to_string(i + 1));
    EXPECT_FALSE(light[i].title.empty());
    // The theme may change only the pixels: the SVG text has to match between the two runs, while
    // the pictures differ.
    EXPECT_EQ(light[i].svg, dark[i].svg) << "the SVG text is kept as the engine wrote it";
    ASSERT_TRUE(light[i].image && dark[i].image) << light[i].slug;
    // The engine's 520 x 340 document at scale 2.
    EXPECT_EQ(light[i].image->width, 1040u);
    EXPECT_EQ(light[i].image->height, 680u);
    EXPECT_NE(light[i].image->pixels, dark[i].image->pixels) << "the greys differ by theme";
  }
}

TEST(ComputeFigures, ARequestThatIsNotSolvedGivesNone) {
  // The first request is readable but lacks the inputs it needs; the second is no request at all.
  // Both give an empty list.
  EXPECT_TRUE(
      compute_figures(model_table()[0], R"({"key":"ctrl_pade","inputs":{},"target":null})", false, 1.0f)
          .empty());
  EXPECT_TRUE(compute_figures(model_table()[0], "not json", false, 1.0f).empty());
}

// The figures that only other packs reach rasterise like this model's own: a truth table over
// an assignment list and the network of a shortest path, from the synthetic pack.
TEST(FigureItems, TruthTableAndNetworkFiguresRasterise) {
  const ob::figures::ScopedFigureClock frozen([]() -> std::uint64_t { return 5'000'000; });
  const std::vector<std::pair<std::string, std::string>> requests = {
      {R"({"key": "syn_xor_list", "inputs": {"bits": "a = 1, b = 0, c = 1"}, "target": null})",
       "Truth table"},
      {R"({"key": "syn_shortest_path", "inputs": {"graph": "A-B 4, A-C 2, C-B 1, B-D 5", "start": "A",
           "goal": "D"}, "target": null})",
       "The network of graph"},
  };
  for (const auto& [request, title] : requests) {
    // The answer itself is not read; the solve comes before the figure step, in the same order as
    // in a compute worker.
    ob::core::engine_solve_json(ob::synthetic::synthetic_pack(), request);
    const std::vector<FigureItem> items =
        figure_items(ob::figures::figure_entry(ob::synthetic::synthetic_pack, request), false, 1.0f);
    // Matches the start of the title only, since rfind at position 0 cannot look further in. The
    // init capture gives the lambda an ordinary reference, as a structured binding could not be
    // captured before C++20.
    const auto found = std::find_if(items.begin(), items.end(), [&title = title](const FigureItem& item) {
      return item.title.rfind(title, 0) == 0;
    });
    ASSERT_NE(found, items.end()) << title;
    for (const FigureItem& item : items) {
      ASSERT_TRUE(item.image) << item.slug << " not drawn";
      EXPECT_EQ(item.image->width, 520u) << item.slug;
      EXPECT_EQ(item.image->height, 340u) << item.slug;
      const std::vector<std::uint8_t>& pixels = item.image->pixels;
      // Looks for two neighbouring bytes that differ. A picture of one repeated byte, such as a
      // fully transparent one, has none and counts as blank.
      EXPECT_NE(std::adjacent_find(pixels.begin(), pixels.end(), std::not_equal_to<>()), pixels.end())
          << item.slug << " is blank";
    }
  }
}

// Textures that only name themselves, for a GUI without a graphics device.
class NamedTexture final : public FigureTexture {
 public:
  // The number stands in for a texture handle and is only compared, so nothing is created on a
  // device.
  NamedTexture(std::intptr_t name, const RasterImage& image)
      : FigureTexture(reinterpret_cast<ImTextureID>(name), image.width, image.height) {}
};

// Hands out consecutive names in the order of the calls. The maker holds a reference to the
// caller's counter, which must outlive it.
TextureMaker naming_maker(std::intptr_t& next_name) {
  return
      [&next_name](const RasterImage& image) { return std::make_unique<NamedTexture>(next_name++, image); };
}

// The pixels are all zero; only the size matters to these tests. The width is widened before
// multiplying, so the byte count is computed in std::size_t: 1040 * 680 * 4 = 2828800.
std::shared_ptr<const RasterImage> picture(std::uint32_t width, std::uint32_t height) {
  auto image = std::make_shared<RasterImage>();
  image->width = width;
  image->height = height;
  image->pixels.resize(static_cast<std::size_t>(width) * height * 4);
  return image;
}

std::vector<FigureItem> three_figures_second_undrawn() {
  return {FigureItem{"a-live-1", "First", "c1", "<svg/>", picture(1040, 680)},
          FigureItem{"a-live-2", "Second", "", "<svg/>", nullptr},
          FigureItem{"a-live-3", "Third", "c3", "<svg/>", picture(1040, 680)}};
}

TEST(UploadFigures, MakesATextureForEachFigureWithAPicture) {
  std::intptr_t next_name = 100;
  const std::vector<PageFigure> page =
      upload_figures(naming_maker(next_name), three_figures_second_undrawn());
  // The figure without a picture keeps its place in the list, so the third figure stays at index
  // 2.
  ASSERT_EQ(page.size(), 3u);
  EXPECT_EQ(page[0].item.slug, "a-live-1");
  ASSERT_TRUE(page[0].texture);
  EXPECT_EQ(page[0].texture->width(), 1040u);
  EXPECT_FALSE(page[1].texture);
  EXPECT_EQ(page[1].item.title, "Second");
  ASSERT_TRUE(page[2].texture);
  EXPECT_NE(page[0].texture->id(), page[2].texture->id());
  EXPECT_TRUE(upload_figures(nullptr, three_figures_second_undrawn())[0].item.image)
      << "without a graphics device the figures keep their pictures but get no texture";
}

TEST(FigureLayout, ColumnsAndDisplaySize) {
  EXPECT_EQ(figure_columns(899.0f), 1);
  EXPECT_EQ(figure_columns(900.0f), 2);
  // A width that is not a number falls back to one column.
  EXPECT_EQ(figure_columns(std::numeric_limits<float>::quiet_NaN()), 1);
  const ImVec2 narrow = figure_display_size(500.0f, 1040, 680);
  EXPECT_FLOAT_EQ(narrow.x, 500.0f);
  // The height follows from the width by the picture's own proportions, here about 326.9.
  EXPECT_FLOAT_EQ(narrow.y, 500.0f * 680.0f / 1040.0f);
  const ImVec2 wide = figure_display_size(1000.0f, 1040, 680);
  // The nominal width is 520, half of the 1040 pixels: 520 * 1.6 = 832, and 832 * 680 / 1040 =
  // 544.
  EXPECT_FLOAT_EQ(wide.x, 832.0f) << "at most 1.6 times the nominal width";
  EXPECT_FLOAT_EQ(wide.y, 544.0f);
}

// The textures that the last frame drew.
std::set<std::intptr_t> drawn_textures() {
  // The set also holds textures the GUI draws for itself, such as the font's, so a test should
  // look for its own names and not compare the whole set.
  std::set<std::intptr_t> names;
  const ImDrawData* data = ImGui::GetDrawData();
  // The draw data is null until a frame has been rendered, and the set is then empty.
  for (int i = 0; data != nullptr && i < data->CmdListsCount; ++i) {
    for (const ImDrawCmd& command : data->CmdLists[i]->CmdBuffer) {
      names.insert(reinterpret_cast<std::intptr_t>(command.TextureId));
    }
  }
  return names;
}

TEST(FiguresSection, ShowsEachTexturedFigureOnThePage) {
  HeadlessGui gui;
  ImGui::GetIO().DisplaySize = ImVec2(1320.0f, 5000.0f);  // tall enough for the whole page
  std::unique_ptr<App> app = make_app(false, std::make_shared<CountingRepaint>(), [](std::function<void()>) {
    return true;  // computations never run: the test delivers the result
  });
  std::intptr_t next_name = 7001;
  // Set before the result is delivered, because textures are made from the figures when they reach
  // the page.
  app->make_texture = naming_maker(next_name);
  open_capability(*app, kOwnModelId, "ctrl_pade", true);
  ComputedMessage message;
  message.result.outcome = "SOLVED";
  message.result.solved = true;
  message.figures = three_figures_second_undrawn();
  // Copied after the page has been opened, so the message carries the id that the app holds when
  // it arrives.
  message.compute_id = app->compute_id;
  app->result_sender.send(std::move(message));
  // The first frames let the message be taken in and the layout settle; only the last frame's draw
  // data is examined.
  for (int frame = 0; frame < 3; ++frame) gui.frame(*app);
  const std::set<std::intptr_t> drawn = drawn_textures();
  // Names go only to figures with a picture, so 7001 is the first figure and 7002 the third.
  EXPECT_TRUE(drawn.count(7001) == 1 && drawn.count(7002) == 1) << "both pictures are on the page";
  EXPECT_EQ(drawn.count(7003), 0u) << "no third texture: the second figure had no picture";
}

}  // namespace figures_test
