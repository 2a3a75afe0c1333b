// Figures rasterised from SVG: pixel sizes, straight alpha, the dark theme, and the private
// figure font set that sees the embedded faces and nothing of the system's.

#include "raster/svg_raster.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "figure_document.h"
#include "raster/figure_fonts.h"

namespace svg_raster_test {

using namespace ob::desktop;
using figure_test::figure_document;

// Renders small SVG texts and checks the resulting size and pixels, then checks which fonts the
// renderer can see. The raster tests build a document, pass it to rasterize_svg with a theme and
// scale, and sample single pixels or compare whole buffers. The font tests query the shared figure
// font configuration directly, through the text shaper of a fresh thread, and through drawn text.
// Every optional image has to be checked before it is read, since unreadable input yields none.
struct Rgba {
  int r, g, b, a;
};

// Rows are stored top to bottom without padding, 4 bytes a pixel in the order r, g, b, a. The
// caller must keep x and y inside the image, as nothing here checks them.
Rgba pixel(const RasterImage& image, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Colours may differ by 2, because dividing 8-bit channels by alpha magnifies rounding: at alpha
// 0x99 one premultiplied step is 255/153, about 1.7 straight levels. Alpha has to match exactly.
void expect_near(Rgba actual, Rgba expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 2) << what;
  EXPECT_NEAR(actual.g, expected.g, 2) << what;
  EXPECT_NEAR(actual.b, expected.b, 2) << what;
  EXPECT_EQ(actual.a, expected.a) << what;
}

std::string sized_document(const char* width, const char* height) {
  return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + width + "\" height=\"" + height +
         "\"><rect width=\"10\" height=\"10\"/></svg>";
}

TEST(RasterSize, FollowsTheDocumentAndTheScaleWithinOneTo4096Pixels) {
  struct Case {
    std::string svg;
    float scale;
    std::uint32_t width, height;
  };
  // Each side is scaled, rounded up and then limited: 3000 × 2 = 6000 becomes 4096 while the other
  // side stays 10 × 2 = 20, so the proportions are not kept. A side of 0.2 gives 1, and 10.1 gives
  // 11.
  const Case cases[] = {
      {figure_document(""), 1.0f, 520, 340},
      {figure_document(""), 2.0f, 1040, 680},
      {sized_document("3000", "10"), 2.0f, 4096, 20},
      {sized_document("0.2", "10.1"), 1.0f, 1, 11},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 30 40\"/>", 1.0f, 30, 40},  // the view box
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", 1.5f, 150, 150},                      // no size at all
  };
  for (const Case& c : cases) {
    const std::optional<RasterImage> image = rasterize_svg(c.svg, false, c.scale);
    ASSERT_TRUE(image) << c.svg;
    EXPECT_EQ(image->width, c.width) << c.svg;
    EXPECT_EQ(image->height, c.height) << c.svg;
    EXPECT_EQ(image->pixels.size(), static_cast<std::size_t>(c.width) * c.height * 4);
  }
}

// Near 100 neighbouring floats lie about 0.0000076 apart, so the extra 0.0000001 vanishes before
// rounding up, whereas 100.01 survives and gives 101. Negative and NaN sides end at 1, infinity at
// the maximum.
TEST(RasterSize, SaturatesAndRoundsUpInSinglePrecision) {
  EXPECT_EQ(raster_side(520.0, 2.0f), 1040u);
  EXPECT_EQ(raster_side(100.0000001, 1.0f), 100u) << "the single-precision product is 100 exactly";
  EXPECT_EQ(raster_side(100.01, 1.0f), 101u);
  EXPECT_EQ(raster_side(-5.0, 1.0f), 1u);
  EXPECT_EQ(raster_side(1e12, 1.0f), kMaxRasterSide);
  EXPECT_EQ(raster_side(std::numeric_limits<double>::quiet_NaN(), 1.0f), 1u);
  EXPECT_EQ(raster_side(std::numeric_limits<double>::infinity(), 1.0f), kMaxRasterSide);
}

TEST(StraightAlpha, DividesEachChannelByAlpha) {
  struct Case {
    int channel, alpha, straight;
  };
  // The quotient gets 0.5 added and is then truncated: 3 at alpha 9 is 3 × 255 / 9 = 85, plus 0.5
  // is 85.5, giving 85. Alpha 0 needs its own answer, as there is nothing to divide by.
  const Case cases[] = {
      {64, 128, 128},                          // 64 / (128/255) + 0.5 = 128.0
      {200, 255, 200},                         // opaque: kept
      {77, 0, 0},                              // transparent: black, whatever the bytes say
      {128, 128, 255},                         // 255.5 cut to 255
      {100, 50, 255},                          // beyond 255: cut
      {1, 2, 128},     {0, 7, 0}, {3, 9, 85},  // 85.5 truncated
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unpremultiplied(static_cast<std::uint8_t>(c.channel), static_cast<std::uint8_t>(c.alpha)),
              c.straight)
        << c.channel << " at alpha " << c.alpha;
  }
}

TEST(Rasterize, GivesStraightColoursOnATransparentGround) {
  const std::string svg = figure_document(
      R"(<rect class="obp-b" x="10" y="10" width="100" height="50"/><rect class="obp-d2" x="200" y="10" width="50" height="50"/>)");
  const std::optional<RasterImage> image = rasterize_svg(svg, false, 2.0f);
  ASSERT_TRUE(image);
  // Samples are in output pixels, twice the document's units here: (100, 60) is (50, 30) in the
  // document, inside the first bar. The alpha is hexadecimal 0x99, which is 153.
  expect_near(pixel(*image, 100, 60), {0xe0, 0x30, 0x6f, 0x99}, "a bar of the first colour, 99 alpha");
  expect_near(pixel(*image, 450, 60), {0x18, 0xa8, 0x74, 0xff}, "an opaque dot colour");
  const Rgba ground = pixel(*image, 900, 600);
  EXPECT_EQ(ground.r + ground.g + ground.b + ground.a, 0) << "untouched pixels are 0, 0, 0, 0";
}

TEST(Rasterize, TheDarkThemeDrawsTheGreysLighter) {
  const std::string svg = figure_document(
      R"(<rect class="obp-d4" x="10" y="10" width="100" height="50"/><rect class="obp-d" x="200" y="10" width="50" height="50"/>)");
  const std::optional<RasterImage> light = rasterize_svg(svg, false, 1.0f);
  const std::optional<RasterImage> dark = rasterize_svg(svg, true, 1.0f);
  ASSERT_TRUE(light && dark);
  expect_near(pixel(*light, 50, 30), {0x8a, 0x87, 0x94, 255}, "light grey");
  expect_near(pixel(*dark, 50, 30), {0xa1, 0x9e, 0xac, 255}, "dark theme grey");
  expect_near(pixel(*dark, 220, 30), {0xe0, 0x30, 0x6f, 255}, "series colours stay");
}

TEST(Rasterize, NothingForTextThatIsNoSvgDocument) {
  // Covers empty text, plain text, mismatched tags and a root element that is never closed; each
  // must give no image rather than a blank one.
  for (const char* text : {"", "not xml at all", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect></svg>",
                           "<svg xmlns=\"http://www.w3.org/2000/svg\">"}) {
    EXPECT_FALSE(rasterize_svg(text, false, 1.0f)) << text;
  }
}

TEST(Rasterize, RunawayGeometryStillRenders) {
  const std::string svg = figure_document(
      R"(<path class="obp-c" d="M 96,100 L 200,1e300 L 300,100"/><circle class="obp-d" cx="1e308" cy="5" r="1e400"/>)"
      R"(<rect class="obp-d3" x="0" y="300" width="1e13" height="20"/>)");
  const std::optional<RasterImage> image = rasterize_svg(svg, false, 1.0f);
  ASSERT_TRUE(image);
  // The line drops steeply from (96, 100), so it still has ink at (96, 110) although its end point
  // lies at 1e300.
  EXPECT_GT(pixel(*image, 96, 110).a, 0) << "the line towards the far point";
  expect_near(pixel(*image, 500, 310), {0x7a, 0x5c, 0xf0, 255},
              "the huge bar, limited, still covers the frame");
}

// The faces a pattern resolves to in the figure font set.
std::string resolved_family(const char* family, int weight = FC_WEIGHT_REGULAR) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  // Fontconfig expects both substitutions before a match: first the configuration's own rules,
  // then the defaults for whatever the pattern leaves unset.
  FcConfigSubstitute(figure_font_config(), pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(figure_font_config(), pattern, &result);
  std::string name = "(none)";
  FcChar8* text = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FULLNAME, 0, &text) == FcResultMatch) {
    // The text belongs to the matched pattern, so it is copied into the string before that pattern
    // is destroyed.
    name = reinterpret_cast<const char*>(text);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return name;
}

TEST(FigureFonts, HoldOnlyTheThreeEmbeddedFaces) {
  FcConfig* config = figure_font_config();
  const FcFontSet* system = FcConfigGetFonts(config, FcSetSystem);
  EXPECT_TRUE(system == nullptr || system->nfont == 0) << "no system font is seen";
  // Fontconfig keeps fonts added by the program in the application set, apart from the system set,
  // so the embedded faces have to appear here.
  const FcFontSet* faces = FcConfigGetFonts(config, FcSetApplication);
  ASSERT_NE(faces, nullptr);
  std::set<std::string> names;
  for (int i = 0; i < faces->nfont; ++i) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(faces->fonts[i], FC_FULLNAME, 0, &name) == FcResultMatch) {
      names.insert(reinterpret_cast<const char*>(name));
    }
  }
  EXPECT_EQ(names, (std::set<std::string>{"DejaVu Sans", "DejaVu Sans Bold", "DejaVu Sans Mono"}));
}

TEST(FigureFonts, EveryFamilyResolvesToAnEmbeddedFace) {
  const std::pair<const char*, const char*> cases[] = {
      {"sans-serif", "DejaVu Sans"},     {"serif", "DejaVu Sans"},
      {"monospace", "DejaVu Sans Mono"}, {"DejaVu Serif", "DejaVu Sans"},  // installed on the system
      {"system-ui", "DejaVu Sans"},      {"Liberation Mono", "DejaVu Sans"},
      {"ui-monospace", "DejaVu Sans"},   {"cursive", "DejaVu Sans"},
  };
  for (const auto& [family, face] : cases) EXPECT_EQ(resolved_family(family), face) << family;
  // No semibold face is embedded, so weight 600 has to settle on the bold one and not on the
  // regular.
  EXPECT_EQ(resolved_family("sans-serif", FC_WEIGHT_SEMIBOLD), "DejaVu Sans Bold") << "font-weight 600";
}

TEST(FigureFonts, TheTextShaperOfARasterisingThreadListsOnlyTheEmbeddedFamilies) {
  std::set<std::string> families;
  // Pango's default Cairo font map is per thread, so use_figure_fonts has to run in this thread
  // before the families are listed. Joining at once makes it safe to read the captured set
  // afterwards.
  std::thread([&families] {
    use_figure_fonts();
    PangoFontFamily** list = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &list, &count);
    for (int i = 0; i < count; ++i) families.insert(pango_font_family_get_name(list[i]));
    // The shaper always offers its generic names; they resolve within the font set.
    for (const char* generic : {"Sans", "Serif", "Monospace", "System-ui"}) families.erase(generic);
    // Only the array is the caller's to free; the family objects stay with the font map.
    g_free(list);
  }).join();
  EXPECT_EQ(families, (std::set<std::string>{"DejaVu Sans", "DejaVu Sans Mono"}));
}

// The family list is pasted into a double-quoted attribute unescaped, so it must not contain a
// double quote.
std::optional<RasterImage> text_in(const char* family) {
  return rasterize_svg(
      figure_document(std::string("<text x=\"20\" y=\"100\" font-size=\"40\" font-family=\"") + family +
                      "\">Hg 0.125 ms</text>"),
      false, 1.0f);
}

int inked_pixels(const RasterImage& image) {
  int inked = 0;
  // Starts at byte 3 and steps by 4, so it looks at alpha alone and also counts faint edge pixels.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) inked += image.pixels[i] != 0;
  return inked;
}

TEST(FigureFonts, TextInAnUnknownOrSystemFamilyIsSetInDejaVuSans) {
  const std::optional<RasterImage> sans = text_in("DejaVu Sans");
  const std::optional<RasterImage> serif = text_in("DejaVu Serif");
  const std::optional<RasterImage> figure_family = text_in("system-ui, sans-serif");
  const std::optional<RasterImage> mono = text_in("ui-monospace,Menlo,Consolas,monospace");
  ASSERT_TRUE(sans && serif && figure_family && mono);
  // Without this check the equalities below would also hold for images that are all blank.
  EXPECT_GT(inked_pixels(*sans), 500) << "the text is drawn";
  EXPECT_EQ(serif->pixels, sans->pixels) << "the system's DejaVu Serif is not seen";
  EXPECT_EQ(figure_family->pixels, sans->pixels);
  EXPECT_NE(mono->pixels, sans->pixels) << "monospace is DejaVu Sans Mono";
}

TEST(Rasterize, ThreadsRasteriseAtOnceWithTheSameResult) {
  const std::string svg = figure_document(
      R"(<text class="obp-t" x="40" y="60">-1.5</text><text class="obp-l" x="40" y="120">Gain margin</text>)"
      R"(<path class="obp-c" d="M 60,300 L 200,40 L 480,200"/>)");
  const std::optional<RasterImage> reference = rasterize_svg(svg, true, 2.0f);
  ASSERT_TRUE(reference);
  // Sized before the threads start, so each writes its own element and no reference is invalidated
  // by growth. All threads are joined before any image is read.
  std::vector<std::optional<RasterImage>> images(4);
  std::vector<std::thread> threads;
  for (std::optional<RasterImage>& image : images) {
    threads.emplace_back([&image, &svg] { image = rasterize_svg(svg, true, 2.0f); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::optional<RasterImage>& image : images) {
    ASSERT_TRUE(image);
    // Compares every byte, with no tolerance, against an image rendered beforehand on the main
    // thread.
    EXPECT_EQ(image->pixels, reference->pixels);
  }
}

}  // namespace svg_raster_test
