#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "bridge/svg_raster.h"

namespace {

std::string sample_figure() {
  std::string body;
  char buffer[200];
  for (int i = 0; i <= 5; ++i) {
    std::snprintf(buffer, sizeof buffer,
                  "<line class=\"obp-g\" x1=\"%d\" y1=\"40\" x2=\"%d\" y2=\"290\"/><text class=\"obp-t\" x=\"%d\" y=\"310\" text-anchor=\"middle\">%d.5</text>",
                  80 + i * 80, 80 + i * 80, 80 + i * 80, i);
    body += buffer;
    std::snprintf(buffer, sizeof buffer,
                  "<line class=\"obp-g\" x1=\"80\" y1=\"%d\" x2=\"480\" y2=\"%d\"/><text class=\"obp-t\" x=\"72\" y=\"%d\" text-anchor=\"end\">%d</text>",
                  40 + i * 50, 40 + i * 50, 44 + i * 50, 10 - i);
    body += buffer;
  }
  body += "<rect class=\"obp-f\" x=\"80\" y=\"40\" width=\"400\" height=\"250\"/><path class=\"obp-c\" d=\"M";
  for (int i = 0; i <= 240; ++i) {
    std::snprintf(buffer, sizeof buffer, " %.2f,%.2f", 80 + i * 400.0 / 240, 165 - 100 * std::sin(i / 20.0) * std::exp(-i / 150.0));
    body += buffer;
  }
  body += "\"/><text class=\"obp-l\" x=\"280\" y=\"334\" text-anchor=\"middle\">time t (s)</text>"
          "<text class=\"obp-mt\" x=\"80\" y=\"26\">y = 1.2345</text>";
  return "<svg class=\"obp\" viewBox=\"0 0 520 340\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, sans-serif\" font-size=\"12\" width=\"520\" height=\"340\"><style>.obp-g{stroke:#8a879455;stroke-width:1}.obp-f{fill:none;stroke:#8a8794}.obp-t{fill:#85828f;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:14px}.obp-l{fill:#7f7c8a;font-size:15px;font-weight:600}.obp-c{fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round;stroke-linecap:round}.obp-mt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:15px;font-weight:600}</style>" + body + "</svg>";
}

void BM_RasterizeFigureAtScale2(benchmark::State& state) {
  const std::string svg = sample_figure();
  ob::desktop::rasterize_svg(svg, false, 2.0f);
  for (auto _ : state) {
    auto image = ob::desktop::rasterize_svg(svg, false, 2.0f);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_RasterizeFigureAtScale2)->Unit(benchmark::kMillisecond);

}  // namespace
