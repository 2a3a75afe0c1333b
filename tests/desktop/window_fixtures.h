#pragma once
// Shared pieces of the window tests: worker threads that start only when a test runs them, a
// repaint signal that counts, and a headless GUI context that draws frames of an App.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "app/app_creator.h"
#include "app/app_state.h"
#include "app/fonts.h"
#include "app/frame.h"
#include "app/theme.h"
#include "imgui.h"

namespace window_test {

using namespace ob::desktop;

// Worker bodies kept instead of started, so a test decides when each one runs.
struct HeldWorkers {
  std::vector<std::function<void()>> bodies;
  bool refuse = false;  // the system cannot start a thread

  WorkerStarter starter() {
    return [this](std::function<void()> body) {
      if (refuse) return false;
      bodies.push_back(std::move(body));
      return true;
    };
  }
  void run(std::size_t index) { bodies.at(index)(); }
};

struct CountingRepaint final : RepaintSignal {
  void request() override { ++requests; }
  int requests = 0;
};

// A GUI context without a window: fonts installed (by default every size), the window's size,
// the GLFW key indices.
class HeadlessGui {
 public:
  static constexpr int kEnterKey = 257;
  static constexpr int kTabKey = 258;
  static constexpr int kEscapeKey = 256;
  static constexpr int kDownKey = 264;
  static constexpr int kUpKey = 265;
  static constexpr int kSpaceKey = 32;

  explicit HeadlessGui(void (*add)(ImFontAtlas&) = add_fonts) : context_(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1320.0f, 860.0f);
    io.DeltaTime = 1.0f / 60.0f;
    io.KeyMap[ImGuiKey_Enter] = kEnterKey;
    io.KeyMap[ImGuiKey_KeyPadEnter] = 335;
    io.KeyMap[ImGuiKey_Tab] = kTabKey;
    io.KeyMap[ImGuiKey_Escape] = kEscapeKey;
    io.KeyMap[ImGuiKey_DownArrow] = kDownKey;
    io.KeyMap[ImGuiKey_UpArrow] = kUpKey;
    io.KeyMap[ImGuiKey_Space] = kSpaceKey;
    add(*io.Fonts);
    use_fonts(io);
    io.Fonts->Build();
    apply_theme(false);
  }
  ~HeadlessGui() { ImGui::DestroyContext(context_); }
  HeadlessGui(const HeadlessGui&) = delete;
  HeadlessGui& operator=(const HeadlessGui&) = delete;

  void frame(App& app) {
    ImGui::NewFrame();
    frame_update(app);
    ImGui::Render();
  }

  // A click on the top bar's empty stretch, which takes the focus from every box: pressed for one
  // frame, released for the next.
  void click_on_nothing(App& app) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(1135.0f, 22.0f);
    io.MouseDown[0] = true;
    frame(app);
    io.MouseDown[0] = false;
    frame(app);
  }

 private:
  ImGuiContext* context_;
};

}  // namespace window_test
