#pragma once
// Hand-written figure documents in the form the figure engine writes them: the 520 x 340 frame,
// the figure style sheet and a body of classed marks.

#include <string>
#include <string_view>

namespace figure_test {

inline constexpr std::string_view kFigureStyleSheet =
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
    ".obp-ht{fill:#7f7c8a;font-family:ui-monospace,Menlo,Consolas,monospace}";

inline std::string figure_document(std::string_view body, std::string_view title = "A figure") {
  std::string svg =
      "<svg class=\"obp\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"obr-ctrl-x-1-t\" "
      "aria-describedby=\"obr-ctrl-x-1-d\" xmlns=\"http://www.w3.org/2000/svg\" "
      "font-family=\"system-ui, sans-serif\" font-size=\"12\" width=\"520\" height=\"340\"><style>";
  svg += kFigureStyleSheet;
  svg += "</style><title id=\"obr-ctrl-x-1-t\">";
  svg += title;
  svg += "</title><desc id=\"obr-ctrl-x-1-d\">A caption.</desc>";
  svg += body;
  svg += "</svg>";
  return svg;
}

}  // namespace figure_test
