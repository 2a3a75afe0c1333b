#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/solve_json.h"
#include "figures/figure_entry.h"
#include "framework/model_record.h"
#include "raster/figure_items.h"
#include "raster/svg_raster.h"

namespace {

// The first figure (an input sweep, 520 x 340 units) of the lag compensator's worked example.
std::string lag_design_figure() {
  const std::string request = R"({"key":"ctrl_lag_design","inputs":{"beta":"10","w_c":"1"},"target":null})";
  ob::core::engine_solve_json(ob::control::model(), request);
  const std::vector<ob::desktop::FigureItem> items =
      ob::desktop::figure_items(ob::figures::figure_entry(ob::control::model, request), false, 1.0f);
  return items.empty() ? std::string() : items.front().svg;
}

// Rasterising one figure for the window (scale 2, 1040 x 680 pixels). Target: under 10 ms.
void BM_RasterizeFigureAtScale2(benchmark::State& state) {
  const std::string svg = lag_design_figure();
  if (svg.empty()) {
    state.SkipWithError("the worked example drew no figure");
    return;
  }
  ob::desktop::rasterize_svg(svg, false, 2.0f);  // the font set is built once per process
  for (auto _ : state) {
    auto image = ob::desktop::rasterize_svg(svg, false, 2.0f);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_RasterizeFigureAtScale2)->Unit(benchmark::kMillisecond);

}  // namespace
