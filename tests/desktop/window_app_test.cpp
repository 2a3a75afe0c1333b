// The application object on the window's thread: pages, computations on workers, the results
// they send back, the theme switch and the window-wide Enter shortcuts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/central_column.h"
#include "app/navigation.h"
#include "app/result_intake.h"
#include "app/top_bar.h"
#include "bridge/compute_bridge.h"
#include "window_fixtures.h"

namespace window_app_test {

using namespace window_test;

class WindowApp : public ::testing::Test {
 protected:
  HeldWorkers workers;  // before the app, whose making takes its starter
  std::unique_ptr<App> app = make_app(false, std::make_shared<CountingRepaint>(), workers.starter());

  CapabilityPage& page() {
    CapabilityPage* open = app->capability_page();
    EXPECT_NE(open, nullptr);
    return *open;
  }

  // What a compute thread of the open page would send, with one figure drawn in `dark`.
  void deliver(std::uint64_t id, bool dark, std::string figure_svg = "<svg/>") {
    ComputedMessage message;
    message.result.outcome = "SOLVED";
    message.result.solved = true;
    message.request_text = "{}";
    message.figures.push_back(FigureItem{"step", "Step", "", std::move(figure_svg), nullptr});
    message.compute_id = id;
    message.dark = dark;
    app->result_sender.send(std::move(message));
  }
};

TEST_F(WindowApp, OpensACapabilityPrefilledAndComputesItAtOnce) {
  open_capability(*app, kOwnModelId, "ctrl_pade", true);
  EXPECT_EQ(page().key, "ctrl_pade");
  EXPECT_EQ(page().topic, "Time delay");
  EXPECT_EQ(page().form.fields.size(), 2u);
  EXPECT_TRUE(page().busy);
  ASSERT_EQ(workers.bodies.size(), 1u);
  EXPECT_TRUE(app->page_changed);
  ASSERT_TRUE(app->reveal_capability);
  EXPECT_EQ(app->reveal_capability->second, "ctrl_pade");

  workers.run(0);  // the real compute worker, through the engine
  take_results(*app);
  EXPECT_FALSE(page().busy);
  ASSERT_TRUE(page().result);
  EXPECT_FALSE(page().result->outcome.empty());
  EXPECT_EQ(page().request_text, write_request(page().form).text);
}

TEST_F(WindowApp, IgnoresUnknownModelsAndKeys) {
  open_capability(*app, "other_model", "ctrl_pade", true);
  open_capability(*app, kOwnModelId, "ctrl_no_such_key", true);
  EXPECT_TRUE(std::holds_alternative<HomePage>(app->page));
  EXPECT_TRUE(workers.bodies.empty());
}

TEST_F(WindowApp, OpenValueOfTheCommandLine) {
  struct Case {
    const char* value;
    int page_index;  // Home, Overview, Capability
  };
  for (const Case& c :
       {Case{"control_systems/ctrl_lqr", 2}, Case{"control_systems", 1}, Case{"control_systems/", 1},
        Case{"control_systems/ctrl_nothing", 0}, Case{"other/ctrl_lqr", 0}, Case{"--theme", 0}}) {
    std::unique_ptr<App> fresh = make_app(false, std::make_shared<CountingRepaint>(), workers.starter());
    apply_open_value(*fresh, c.value);
    EXPECT_EQ(static_cast<int>(fresh->page.index()), c.page_index) << c.value;
  }
}

// A result is tied to the page it was computed for, even when the next page opens without a
// computation of its own.
TEST_F(WindowApp, AResultNeverLandsOnAnotherPage) {
  open_capability(*app, kOwnModelId, "ctrl_pade", true);
  open_capability(*app, kOwnModelId, "ctrl_lqr", false);
  workers.run(0);
  take_results(*app);
  EXPECT_EQ(page().key, "ctrl_lqr");
  EXPECT_FALSE(page().result);
  EXPECT_FALSE(page().busy);
  EXPECT_EQ(app->compute_threads, 0u);
}

TEST_F(WindowApp, AResultArrivingOnTheHomePageIsDropped) {
  open_capability(*app, kOwnModelId, "ctrl_pade", true);
  open_home(*app);
  workers.run(0);
  take_results(*app);
  EXPECT_TRUE(std::holds_alternative<HomePage>(app->page));
  EXPECT_EQ(app->compute_threads, 0u);
}

// However often Compute is pressed, a page runs one computation at a time; the newest press
// supersedes the others and starts when the running one reports.
TEST_F(WindowApp, OneComputationPerPageAtATime) {
  open_capability(*app, kOwnModelId, "ctrl_pade", true);
  for (int press = 0; press < 50; ++press) start_compute(*app);
  EXPECT_EQ(workers.bodies.size(), 1u);
  EXPECT_TRUE(page().busy);

  workers.run(0);
  take_results(*app);
  EXPECT_FALSE(page().result) << "the superseded result is dropped";
  EXPECT_TRUE(page().busy);
  ASSERT_EQ(workers.bodies.size(), 2u) << "the newest press starts now";

  workers.run(1);
  take_results(*app);
  EXPECT_FALSE(page().busy);
  EXPECT_TRUE(page().result);
  EXPECT_EQ(workers.bodies.size(), 2u);
}

TEST_F(WindowApp, SupersededThreadsOfEarlierPagesAreBounded) {
  const char* keys[] = {"ctrl_pade", "ctrl_lqr", "ctrl_dlqr", "ctrl_tustin", "ctrl_c2d_zoh"};
  for (const char* key : keys) open_capability(*app, kOwnModelId, key, true);
  EXPECT_EQ(workers.bodies.size(), kMaxComputeThreads);
  EXPECT_TRUE(page().busy);
  EXPECT_TRUE(page().waiting_job);

  workers.run(0);
  take_results(*app);
  EXPECT_EQ(workers.bodies.size(), kMaxComputeThreads + 1);
  EXPECT_FALSE(page().waiting_job);
}

TEST_F(WindowApp, AThreadThatCannotStartShowsAnErrorInsteadOfStayingBusy) {
  workers.refuse = true;
  open_capability(*app, kOwnModelId, "ctrl_pade", true);
  EXPECT_FALSE(page().busy);
  ASSERT_TRUE(page().result);
  EXPECT_EQ(page().result->outcome, "INTERNAL_ERROR");
  EXPECT_EQ(page().result->message, kThreadStartFailedMessage);

  workers.refuse = false;
  start_compute(*app);
  EXPECT_TRUE(page().busy);
  EXPECT_EQ(workers.bodies.size(), 1u);
}

TEST_F(WindowApp, ResetRestoresTheWorkedExample) {
  open_capability(*app, kOwnModelId, "ctrl_pade", false);
  CapabilityForm& form = page().form;
  form.fields[0].example_value = "2";
  form.fields[0].example_unit = "s";
  form.fields[0].value = "";
  form.fields[0].unit = "ms";
  form.fields[1].value = "edited";
  form.example_target = std::nullopt;
  form.target = "n";
  restore_worked_example(form);
  EXPECT_EQ(form.fields[0].value, "2");
  EXPECT_EQ(form.fields[0].unit, "s");
  EXPECT_EQ(form.fields[1].value, form.fields[1].example_value);
  EXPECT_FALSE(form.target);
}

TEST_F(WindowApp, AnAnswerReplacesTheFiguresOfThePreviousOne) {
  open_capability(*app, kOwnModelId, "ctrl_pade", true);
  deliver(app->compute_id, false);
  take_results(*app);
  ASSERT_EQ(page().figures.size(), 1u);
  start_compute(*app);
  ComputedMessage unsolved;
  unsolved.result.outcome = "INVALID_INPUT";
  unsolved.compute_id = app->compute_id;
  app->result_sender.send(std::move(unsolved));
  take_results(*app);
  EXPECT_TRUE(page().figures.empty());
  EXPECT_EQ(page().result->outcome, "INVALID_INPUT");
}

// The theme switch redraws figures on a worker; what it sends must never replace the figures of
// a newer answer, nor arrive in a theme that is no longer shown.
class ThemeSwitch : public WindowApp {
 protected:
  HeadlessGui gui;  // the switch restyles the GUI context

  void SetUp() override {
    auto services = std::make_shared<FigureServices>();
    services->rasterize = [](const std::string& svg, bool dark, double) {
      auto image = std::make_shared<RasterImage>();
      image->width = dark ? 2 : 1;  // the theme it was drawn in, for the test to read
      image->height = static_cast<std::uint32_t>(svg.size());
      image->pixels.resize(image->width * image->height * 4);
      return std::shared_ptr<const RasterImage>(image);
    };
    app->figure_services = services;
    open_capability(*app, kOwnModelId, "ctrl_pade", true);
    deliver(app->compute_id, false, "<svg>first</svg>");
    take_results(*app);
  }

  std::size_t started() const { return workers.bodies.size(); }
};

TEST_F(ThemeSwitch, RedrawsTheFiguresForTheNewTheme) {
  switch_theme(*app);
  ASSERT_EQ(started(), 2u);
  workers.run(1);
  take_results(*app);
  EXPECT_TRUE(page().figures_dark);
  ASSERT_TRUE(page().figures[0].item.image);
  EXPECT_EQ(page().figures[0].item.image->width, 2u);
  EXPECT_EQ(page().result->outcome, "SOLVED");
}

TEST_F(ThemeSwitch, DuringAComputeTheNewAnswerKeepsItsOwnFigures) {
  start_compute(*app);
  switch_theme(*app);
  EXPECT_EQ(started(), 2u) << "no redraw of the old figures while the page computes";
  deliver(app->compute_id, false, "<svg>second</svg>");  // drawn in the theme the Compute started with
  take_results(*app);
  ASSERT_EQ(started(), 3u) << "the new answer's figures are redrawn for the theme on show";
  workers.run(2);
  take_results(*app);
  ASSERT_EQ(page().figures.size(), 1u);
  EXPECT_EQ(page().figures[0].item.svg, "<svg>second</svg>");
  EXPECT_EQ(page().figures[0].item.image->width, 2u);
  EXPECT_TRUE(page().figures_dark);
}

TEST_F(ThemeSwitch, ARedrawOvertakenByACompute) {
  switch_theme(*app);
  start_compute(*app);
  deliver(app->compute_id, true, "<svg>second</svg>");
  take_results(*app);
  workers.run(1);  // the redraw of the first answer's figures reports last
  take_results(*app);
  EXPECT_EQ(page().figures[0].item.svg, "<svg>second</svg>");
}

TEST_F(ThemeSwitch, AFailedRedrawKeepsTheFiguresAndSaysSoUntilTheirThemeIsBack) {
  switch_theme(*app);
  app->result_sender.send(FiguresMessage{{}, app->compute_id, true, true});
  take_results(*app);
  ASSERT_EQ(page().figures.size(), 1u);
  EXPECT_EQ(page().figures[0].item.svg, "<svg>first</svg>");
  EXPECT_FALSE(page().figures_dark);
  EXPECT_TRUE(page().figures_not_redrawn);
  switch_theme(*app);  // light again: the figures are in the theme on show
  EXPECT_FALSE(page().figures_not_redrawn);
}

TEST_F(ThemeSwitch, ARedrawForAThemeNoLongerShownIsDropped) {
  switch_theme(*app);  // dark: a redraw starts
  switch_theme(*app);  // light again: the figures are light already
  EXPECT_EQ(started(), 2u);
  workers.run(1);
  take_results(*app);
  EXPECT_FALSE(page().figures_dark);
  EXPECT_EQ(page().figures[0].item.image, nullptr);
}

TEST_F(ThemeSwitch, WithoutFiguresNoThreadStarts) {
  open_home(*app);
  switch_theme(*app);
  open_capability(*app, kOwnModelId, "ctrl_pade", false);
  switch_theme(*app);
  EXPECT_EQ(started(), 1u);
}

class WindowFrames : public WindowApp {
 protected:
  HeadlessGui gui;
};

TEST_F(WindowFrames, HoldingEnterStartsOneComputationAtATime) {
  open_capability(*app, kOwnModelId, "ctrl_pade", false);
  const std::uint64_t before = app->compute_id;
  constexpr int kFrames = 90;  // a second and a half of a held key, with its auto-repeats
  for (int frame = 0; frame < kFrames; ++frame) {
    ImGui::GetIO().KeysDown[HeadlessGui::kEnterKey] = true;
    gui.frame(*app);
  }
  const std::uint64_t presses = app->compute_id - before;
  EXPECT_GT(presses, 5u);
  EXPECT_LE(presses, static_cast<std::uint64_t>(kFrames));
  EXPECT_EQ(workers.bodies.size(), 1u);
  EXPECT_TRUE(page().busy);
}

TEST_F(WindowFrames, CtrlEnterIsTakenFromTheInputAndComputesOncePerFrame) {
  EXPECT_FALSE(take_key_press(*app, 'J', true));
  EXPECT_FALSE(take_key_press(*app, 'K', false));  // a plain K is typed; Ctrl+K goes to the search box
  EXPECT_FALSE(take_key_press(*app, HeadlessGui::kEnterKey, false));
  EXPECT_TRUE(take_key_press(*app, HeadlessGui::kEnterKey, true));
  gui.frame(*app);  // on the Home page: nothing to compute
  EXPECT_TRUE(workers.bodies.empty());

  open_capability(*app, kOwnModelId, "ctrl_pade", false);
  const std::uint64_t before = app->compute_id;
  for (int press = 0; press < 3; ++press) take_key_press(*app, HeadlessGui::kEnterKey, true);
  gui.frame(*app);
  EXPECT_EQ(app->compute_id, before + 1);
  gui.frame(*app);
  EXPECT_EQ(app->compute_id, before + 1);
}

TEST_F(WindowFrames, TheSidePanelIsDraggedWithinItsLimits) {
  ImGuiIO& io = ImGui::GetIO();
  gui.frame(*app);
  io.MousePos = ImVec2(kSidePanelWidth - 2.0f, 400.0f);  // on the panel's right edge
  gui.frame(*app);
  io.MouseDown[0] = true;
  gui.frame(*app);
  for (float x : {200.0f, 100.0f}) {
    io.MousePos.x = x;
    gui.frame(*app);
  }
  EXPECT_EQ(app->side_panel_width, kSidePanelMinWidth);
  io.MousePos.x = 900.0f;
  gui.frame(*app);
  EXPECT_EQ(app->side_panel_width, kSidePanelMaxWidth);
  io.MousePos.x = 400.0f;
  gui.frame(*app);
  io.MouseDown[0] = false;
  gui.frame(*app);
  io.MousePos.x = 700.0f;  // no longer held
  gui.frame(*app);
  EXPECT_EQ(app->side_panel_width, 400.0f);
}

TEST_F(WindowFrames, FramesDrawEveryPageWithAndWithoutAResult) {
  gui.frame(*app);
  open_overview(*app, std::string(kOwnModelId));
  gui.frame(*app);
  open_capability(*app, kOwnModelId, "ctrl_pade", true);
  gui.frame(*app);
  deliver(app->compute_id, false);
  app->about_open = true;
  gui.frame(*app);
  EXPECT_TRUE(page().result);
  EXPECT_FALSE(page().busy);
  EXPECT_TRUE(app->about_open);
}

}  // namespace window_app_test
