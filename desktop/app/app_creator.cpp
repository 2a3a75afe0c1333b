/*
 * Builds the App when the window runner asks for its client, and adapts it to the runner's
 * interface. The start-up steps run in order: GUI context, fonts and theme, then the App and its
 * services, and last the question or page given on the command line. The client owns the App from
 * then on and forwards the runner's calls to it.
 */
#include "app/app_creator.h"

#include <utility>

#include "app/figure_textures.h"
#include "app/fonts.h"
#include "app/frame.h"
#include "app/navigation.h"
#include "app/pasted_text.h"
#include "app/question_flow.h"
#include "app/theme.h"
#include "bridge/figure_bridge.h"
#include "framework/model_record.h"
#include "imgui.h"
#include "platform/threads.h"
#include "search/search_entry.h"

namespace ob::desktop {
namespace {

// The window runner's view of the App.
class AppClient final : public WindowClient {
 public:
  explicit AppClient(std::unique_ptr<App> app) : app_(std::move(app)) {}

  void frame() override { frame_update(*app_); }

  bool animating() const override {
    const CapabilityPage* page = std::get_if<CapabilityPage>(&app_->page);
    return page != nullptr && page->busy;  // the spinner turns
  }

  bool take_key_press(int key, bool command) override {
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function.
    return ob::desktop::take_key_press(*app_, key, command);
  }

  bool focus_requested() const override { return ob::desktop::focus_requested(*app_); }

  bool focus_awaited() const override { return ob::desktop::focus_awaited(*app_); }

  bool update_fonts() override { return bake_pending_fonts(*ImGui::GetIO().Fonts); }

  // Nothing depends on the warm-up: a failed start is ignored.
  void first_frame_shown() override { start_detached(warm_up); }

 private:
  std::unique_ptr<App> app_;
};

}  // namespace

// An absent value compares unequal to "dark", so it gives false, as "light" and "Dark" do.
bool start_dark(const std::optional<std::string>& theme) {
  return theme == "dark";
}

std::unique_ptr<App> make_app(bool dark, std::shared_ptr<RepaintSignal> repaint, WorkerStarter start_worker) {
  auto [sender, receiver] = make_channel<WorkerMessage>();
  auto app = std::make_unique<App>(std::move(sender), std::move(receiver));
  app->dark = dark;
  app->repaint = std::move(repaint);
  app->start_worker = std::move(start_worker);
  return app;
}

bool starts_at_home(const CommandLine& line) {
  return !line.ask && !line.open;
}

void apply_open_value(App& app, const std::string& value) {
  const std::size_t slash = value.find('/');
  const std::string model = value.substr(0, slash);
  // The split is at the first slash. Without the npos case, slash + 1 would wrap to 0 and a bare
  // model id would be taken as its own capability.
  const std::string capability = slash == std::string::npos ? std::string() : value.substr(slash + 1);
  if (model != kOwnModelId) return;
  if (capability.empty()) {
    app.page = OverviewPage{model};
  } else {
    open_capability(app, model, capability, /*compute_at_once=*/true);
  }
}

std::unique_ptr<WindowClient> app_creator(const WindowContext& context, const CommandLine& line) {
  // Comes first because GetIO works on the current context.
  ImGui::SetCurrentContext(context.gui);
  use_fonts(ImGui::GetIO());  // registered and baked while the window was being made
  separate_pasted_text(ImGui::GetIO());
  const bool dark = start_dark(line.theme);
  apply_theme(dark);
  std::unique_ptr<App> app = make_app(dark, context.repaint, start_detached);
  // Set before the command line is acted on, since --open can start a computation at once.
  app->figure_services = program_figure_services();
  app->make_texture = make_gl_texture;
  if (line.ask) {
    app->ask_text = *line.ask;  // a question replaces --open, even one of only blanks
    submit_question(*app);
  } else if (line.open) {
    apply_open_value(*app, *line.open);
  }
  return std::make_unique<AppClient>(std::move(app));
}

// Runs on its own thread beside the window, so it must not touch the App.
void warm_up() {
  control::model_force();
  search::search_capabilities(control::model(), "energy", 1);  // builds the reading index
}

}  // namespace ob::desktop
