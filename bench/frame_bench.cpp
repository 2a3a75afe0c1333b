// The window's frame on the CPU, drawn by a headless GUI context: a capability page with its
// answer, and a frame in which a search text was typed, must take well under its 2 ms budget, and the fonts
// (the largest part of start-up before the first frame) well under the 300 ms start-up budget. `of_budget` is
// the time as a share of the budget.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "app/app_creator.h"
#include "app/fonts.h"
#include "app/frame.h"
#include "app/navigation.h"
#include "app/theme.h"
#include "imgui.h"

namespace {

using namespace ob::desktop;

struct NoRepaint final : RepaintSignal {
  void request() override {}
};

double thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs `step` once per iteration and reports its CPU time per iteration as a share of the budget.
template <class Step>
void measure(benchmark::State& state, double budget_seconds, Step step) {
  const double start = thread_cpu_seconds();
  for (auto _ : state) step();
  const double per_iteration = (thread_cpu_seconds() - start) / static_cast<double>(state.iterations());
  state.counters["of_budget"] = per_iteration / budget_seconds;
}

void draw_frame(App& app) {
  ImGui::NewFrame();
  frame_update(app);
  ImGui::Render();
}

ImGuiContext* headless_context() {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(1320.0f, 860.0f);
  io.DeltaTime = 1.0f / 60.0f;
  install_fonts(io);
  io.Fonts->Build();
  apply_theme(false);
  return context;
}

ComputeResult solved_answer() {
  ComputeResult result;
  result.outcome = "SOLVED";
  result.solved = true;
  result.rows = {{"num", "numerator coefficients", "[1, -1]", "[1.0,-1.0]", ""},
                 {"den", "denominator coefficients", "[1, 1]", "[1.0,1.0]", ""},
                 {"theta", "time delay", "2", "2", "s"}};
  result.heading = "Pade approximation: e^(-theta s) = num(s)/den(s)";
  result.assumptions = {"linear", "time-invariant"};
  result.elapsed_ms = 0.42;
  return result;
}

void BM_FrameWithCapabilityPage(benchmark::State& state) {
  ImGuiContext* context = headless_context();
  std::unique_ptr<App> app =
      make_app(false, std::make_shared<NoRepaint>(), [](std::function<void()>) { return false; });
  open_capability(*app, kOwnModelId, "ctrl_pade", false);
  app->capability_page()->result = solved_answer();
  measure(state, 0.002, [&] { draw_frame(*app); });
  ImGui::DestroyContext(context);
}
BENCHMARK(BM_FrameWithCapabilityPage)->Unit(benchmark::kMicrosecond);

void BM_FrameWithOverviewPage(benchmark::State& state) {
  ImGuiContext* context = headless_context();
  std::unique_ptr<App> app =
      make_app(false, std::make_shared<NoRepaint>(), [](std::function<void()>) { return false; });
  measure(state, 0.002, [&] { draw_frame(*app); });
  ImGui::DestroyContext(context);
}
BENCHMARK(BM_FrameWithOverviewPage)->Unit(benchmark::kMicrosecond);

// A keystroke in the search box: each frame's text differs from the last one's (the prefixes of
// «stability margin» in turn), so the desktop search misses its cache and asks the engine, whose
// reading index is built before the measurement, as the warm-up thread builds it.
void BM_FrameTypingASearch(benchmark::State& state) {
  ImGuiContext* context = headless_context();
  std::unique_ptr<App> app =
      make_app(false, std::make_shared<NoRepaint>(), [](std::function<void()>) { return false; });
  warm_up();
  const std::string typed = "stability margin";
  std::size_t length = 0;
  measure(state, 0.002, [&] {
    length = length % typed.size() + 1;
    app->search_text = typed.substr(0, length);
    draw_frame(*app);
  });
  ImGui::DestroyContext(context);
}
BENCHMARK(BM_FrameTypingASearch)->Unit(benchmark::kMicrosecond);

void BM_InstallFonts(benchmark::State& state) {
  measure(state, 0.3, [] {
    ImGuiContext* context = ImGui::CreateContext();
    install_fonts(ImGui::GetIO());
    ImGui::GetIO().Fonts->Build();
    ImGui::DestroyContext(context);
  });
}
BENCHMARK(BM_InstallFonts)->Unit(benchmark::kMillisecond);

}  // namespace
