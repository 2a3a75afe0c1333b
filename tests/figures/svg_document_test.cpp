// The figure document: its frame, ids, slugs, escaping and the style sheet byte for byte.

#include "figures/document/svg_document.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "xml_check.h"

namespace ob::figures {
namespace {

// The 1,251-byte style sheet that gives every class its colour, as every figure carries it.
const std::string kStyleSheet =
    ".obp-g{stroke:#8a879455;stroke-width:1}.obp-f{fill:none;stroke:#8a8794}"
    ".obp-t{fill:#85828f;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:14px}"
    ".obp-l{fill:#7f7c8a;font-size:15px;font-weight:600}"
    ".obp-c{fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round;stroke-linecap:round}"
    ".obp-c2,.obp-c3,.obp-c4{fill:none;stroke-width:2.4;stroke-linejoin:round;stroke-linecap:round}"
    ".obp-c2{stroke:#18a874}.obp-c3{stroke:#7a5cf0}.obp-c4{stroke:#8a8794;stroke-width:1.8}"
    ".obp-m{fill:#18a874;stroke:#8a8794;stroke-width:1}"
    ".obp-mt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:15px;font-weight:600}"
    ".obp-d{fill:#e0306f}.obp-d2{fill:#18a874}.obp-d3{fill:#7a5cf0}.obp-d4{fill:#8a8794}"
    ".obp-b{fill:#e0306f99}.obp-b2{fill:#18a87499}.obp-b3{fill:#7a5cf099}.obp-b4{fill:#8a879473}"
    ".obp-s{fill:#e0306f40}.obp-s2{fill:#18a87440}.obp-s3{fill:#7a5cf040}.obp-s4{fill:#8a879440}"
    ".obp-bt{fill:#7f7c8a;font-size:13px;font-weight:600}.obp-lt{fill:#7f7c8a;font-size:13px}"
    ".obp-k{fill:none;stroke:#8a8794;stroke-width:2}"
    ".obp-vt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:13px}"
    ".obp-hp{fill:#e0306f}.obp-hn{fill:#7a5cf0}"
    ".obp-hu{fill:#ffffff}.obp-ht{fill:#000000;font-family:ui-monospace,Menlo,Consolas,monospace}";

// Compares the embedded style sheet as one exact string between its tags, so a change to any
// colour, size or even the order of rules has to be made in kStyleSheet as well.
TEST(FigureDocument, StyleSheetBytes) {
  FigureList figures;
  fig_push_figure("", "ctrl-lqr", figures, FigureDraft{"t", "<g/>", "c"});
  // Stops the test here if nothing was pushed, since the next line indexes the first figure.
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_NE(figures[0].svg.find("<style>" + kStyleSheet + "</style>"), std::string::npos);
}

// Escaping is not idempotent: an "&amp;" already in the text comes out as "&amp;amp;", so a text
// must pass through svg_escape exactly once. Apostrophes are left as they are.
TEST(FigureDocument, EscapesMarkupOnce) {
  EXPECT_EQ(svg_escape("a<b & c"), "a&lt;b &amp; c");
  EXPECT_EQ(svg_escape("\"x\" > 'y' &amp;"), "&quot;x&quot; &gt; 'y' &amp;amp;");
  // Characters that XML 1.0 forbids are dropped; tab, line feed and carriage return stay.
  const std::vector<std::pair<std::string, std::string>> forbidden = {
      {std::string("a\x01"
                   "b\x00"
                   "c",
                   5),
       "abc"},
      {"\x1F\x0B\x0C<", "&lt;"},
      {"t\tl\nr\r", "t\tl\nr\r"},
      {"x\xEF\xBF\xBEy\xEF\xBF\xBFz\xEF\xBF\xBD", "xyz\xEF\xBF\xBD"},
  };
  // The first case passes its length, 5, because the text holds a zero byte that would otherwise
  // end it, and its literal is split so that the letters after \x01 and \x00 are not read as
  // further hex digits. In the last case U+FFFE and U+FFFF are dropped, while U+FFFD, which XML
  // allows, stays.
  for (const auto& [text, escaped] : forbidden) EXPECT_EQ(svg_escape(text), escaped);
}

// Six real drafts and one empty one are pushed; the first four real ones are kept and the last two
// dropped.
TEST(FigureDocument, FramesAtMostFourWithIdsSlugsAndCaptions) {
  FigureList figures;
  const std::string sentence = " Your inputs: Q = 1.";
  fig_push_figure(sentence, "ctrl-lqr", figures, FigureDraft{"a<b & c", "<g/>", "It's one."});
  fig_push_figure(sentence, "ctrl-lqr", figures, std::nullopt);  // takes no position
  // Each CLIPID, in the definition and in the reference alike, becomes an id carrying the figure's
  // position, so that figures placed on one page do not clip by each other's paths.
  fig_push_figure(sentence, "ctrl-lqr", figures,
                  FigureDraft{"t", "<clipPath id=\"CLIPID\"/><g clip-path=\"url(#CLIPID)\"/>", "c"});
  for (int i = 0; i < 4; ++i) fig_push_figure("", "ctrl-lqr", figures, FigureDraft{"extra", "", ""});
  ASSERT_EQ(figures.size(), 4u);
  EXPECT_EQ(figures[0].slug, "ctrl-lqr-live-1");
  // The second slug goes to the third push, as the empty draft before it used up no number.
  EXPECT_EQ(figures[1].slug, "ctrl-lqr-live-2");
  EXPECT_EQ(figures[3].slug, "ctrl-lqr-live-4");
  // The record keeps the title as plain text; only the copy inside the SVG is escaped.
  EXPECT_EQ(figures[0].title, "a<b & c");
  // The sentence is appended as it stands, so the space between it and the caption is its own
  // leading one.
  EXPECT_EQ(figures[0].caption, "It's one. Your inputs: Q = 1.");
  EXPECT_EQ(figures[2].caption, "");
  // The title and desc ids must equal the two aria references, or the figure loses its accessible
  // name and description. The desc repeats the full caption, appended sentence included.
  EXPECT_EQ(figures[0].svg,
            "<svg class=\"obp\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"obr-ctrl-lqr-1-t\" "
            "aria-describedby=\"obr-ctrl-lqr-1-d\" xmlns=\"http://www.w3.org/2000/svg\" "
            "font-family=\"system-ui, sans-serif\" font-size=\"12\" width=\"520\" height=\"340\"><style>" +
                kStyleSheet +
                "</style><title id=\"obr-ctrl-lqr-1-t\">a&lt;b &amp; c</title><desc "
                "id=\"obr-ctrl-lqr-1-d\">It's one. "
                "Your inputs: Q = 1.</desc><g/></svg>");
  EXPECT_NE(
      figures[1].svg.find("<clipPath id=\"obr-ctrl-lqr-2-k\"/><g clip-path=\"url(#obr-ctrl-lqr-2-k)\"/>"),
      std::string::npos);
  // Covers the figures with an empty body and caption too, which must still be well-formed XML.
  for (const FigureRecord& figure : figures) EXPECT_EQ(ob::test::xml_fault(figure.svg), "") << figure.svg;
}

}  // namespace
}  // namespace ob::figures
