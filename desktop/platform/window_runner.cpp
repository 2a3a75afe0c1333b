#include "platform/window_runner.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "imgui.h"
#include "imgui_impl_glfw.h"
#include "imgui_impl_opengl3.h"
#include "imgui_internal.h"
#include "platform/display_wait.h"
#include "platform/font_texture.h"
#include "platform/frame_digest.h"
#include "platform/input_queue.h"
#include "platform/key_taps.h"

namespace ob::desktop {
namespace {

// GLFW reports its errors through a callback on the thread that made the failing call.
thread_local std::string last_glfw_error;

void record_glfw_error(int /*code*/, const char* description) {
  last_glfw_error = description != nullptr ? description : "unknown error";
}

class GlfwRepaint final : public RepaintSignal {
 public:
  void request() override {
    std::lock_guard<std::mutex> lock(mutex_);
    requested_ = true;
    if (open_) wait_.wake();
  }
  // The loop's sleep, which `request` ends.
  void sleep(std::optional<double> seconds) { wait_.sleep(seconds); }
  // Whether a repaint was asked for since the last call.
  bool take_request() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(requested_, false);
  }
  void close() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
  }

 private:
  DisplayWait wait_;
  std::mutex mutex_;
  bool open_ = true;
  bool requested_ = false;
};

struct RunnerState {
  WindowClient* client = nullptr;
  InputQueue input;
  bool woken = false;    // an event came in since the loop last looked
  bool exposed = false;  // the window's contents were lost or resized: the next frame is drawn
};

RunnerState& state_of(GLFWwindow* window) {
  return *static_cast<RunnerState*>(glfwGetWindowUserPointer(window));
}

void wake(GLFWwindow* window) {
  state_of(window).woken = true;
}

void expose(GLFWwindow* window) {
  RunnerState& state = state_of(window);
  state.woken = true;
  state.exposed = true;
}

// The GUI backend's callbacks are installed by hand so that input goes through the queue and
// every event marks the loop woken.
void install_callbacks(GLFWwindow* window) {
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
    wake(w);
    ImGui_ImplGlfw_WindowFocusCallback(w, focused);
  });
  glfwSetCursorEnterCallback(window, [](GLFWwindow* w, int entered) {
    wake(w);
    ImGui_ImplGlfw_CursorEnterCallback(w, entered);
  });
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int /*mods*/) {
    wake(w);
    state_of(w).input.button(button, action);
  });
  glfwSetScrollCallback(window, [](GLFWwindow* w, double x, double y) {
    wake(w);
    state_of(w).input.wheel(x, y);
  });
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
    wake(w);
    state_of(w).input.pointer_moved(x, y);
  });
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int scancode, int action, int mods) {
    wake(w);
    state_of(w).input.key(key, scancode, action, mods);
  });
  glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int code_point) {
    wake(w);
    state_of(w).input.character(code_point);
  });
  glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int, int) { expose(w); });
  glfwSetWindowRefreshCallback(window, expose);
  glfwSetMonitorCallback(ImGui_ImplGlfw_MonitorCallback);
}

struct GlVersion {
  int major;
  int minor;
  bool core;
  const char* glsl;
};

// A 3.3 core context where the driver offers one, else any 3.0 context.
constexpr GlVersion kGlVersions[] = {{3, 3, true, "#version 150"}, {3, 0, false, "#version 130"}};

GLFWwindow* create_window(const WindowOptions& options, const GlVersion& version) {
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, version.major);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, version.minor);
  if (version.core) {
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  }
  glfwWindowHintString(GLFW_X11_CLASS_NAME, options.app_id.c_str());
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, options.app_id.c_str());
  return glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
}

void set_icon(GLFWwindow* window, const std::optional<RgbaImage>& icon) {
  if (!icon) return;
  GLFWimage image{icon->width, icon->height, const_cast<unsigned char*>(icon->pixels.data())};
  glfwSetWindowIcon(window, 1, &image);
}

// The GUI's frame, up to its draw data.
void gui_frame(InputQueue& input, WindowClient& client) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  input.apply_pointer(ImGui::GetIO());
  ImGui::NewFrame();
  client.frame();
  ImGui::Render();
}

// The frame's draw data onto the screen.
void present(GLFWwindow* window) {
  int width = 0;
  int height = 0;
  glfwGetFramebufferSize(window, &width, &height);
  glViewport(0, 0, width, height);
  // Never seen: the panels cover the window.
  glClearColor(9.0f / 255, 9.0f / 255, 9.0f / 255, 180.0f / 255);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  glfwSwapBuffers(window);
}

// When the caret of the text field being edited next shows or hides, in the runner's clock:
// the GUI draws it for 0.8 s of every 1.2 s, counted from the field's last edit as of the frame
// just drawn. None when no caret blinks.
std::optional<double> next_caret_blink() {
  constexpr float kBlinkPeriod = 1.2f;
  constexpr float kShownPart = 0.8f;
  constexpr double kPastTheChange = 0.01;
  const ImGuiContext& gui = *ImGui::GetCurrentContext();
  if (!gui.IO.WantTextInput || !gui.IO.ConfigInputTextCursorBlink) return std::nullopt;
  const float phase = std::fmod(gui.InputTextState.CursorAnim, kBlinkPeriod);
  return glfwGetTime() + (phase <= kShownPart ? kShownPart - phase : kBlinkPeriod - phase) + kPastTheChange;
}

// What ended an idle wait.
enum class Wake { Nothing, Event, Blink };

// Sleeps until an event, a worker's repaint request or the caret's next blink.
Wake wait_idle(GLFWwindow* window, GlfwRepaint& repaint, std::optional<double> blink_at) {
  repaint.sleep(blink_at ? std::optional(std::max(*blink_at - glfwGetTime(), 0.0)) : std::nullopt);
  const bool event = std::exchange(state_of(window).woken, false);
  if (repaint.take_request() || event) return Wake::Event;
  return blink_at && glfwGetTime() >= *blink_at ? Wake::Blink : Wake::Nothing;
}

// Frames follow input: the loop sleeps until an event (a worker's repaint request included),
// then runs the GUI's frame for it and one more, which carries out what the first asked for at
// its end (a link that replaces the page after drawing it), and goes on while one frame differs
// from the one before: the toolkit sizes auto-sized windows and scroll bars a frame or two after
// their contents change, and an idle loop would leave the screen half laid out. A frame whose
// draw data is the one on screen is not drawn again: the pointer moving over a still page costs
// the GUI's frames, not the rasterising. Idle, the loop runs nothing but the blinks of a text
// field's caret.
void run_frames(GLFWwindow* window, WindowClient& client, ImFontAtlas& atlas, FontTexture& font_texture,
                GlfwRepaint& repaint) {
  constexpr int kFramesAfterEvent = 1;
  constexpr int kMostChangingFrames = 30;  // something that changes every frame is an animation's business
  constexpr double kAnimationPeriod = 1.0 / 60;
  RunnerState& state = state_of(window);
  int settle_frames = kFramesAfterEvent;
  int changing_frames = 0;
  std::uint64_t last_digest = 0;
  std::optional<std::uint64_t> shown_digest;  // of the frame on screen
  bool first = true;
  std::optional<double> blink_at;
  while (!glfwWindowShouldClose(window)) {
    bool blink_only = false;
    if (client.animating()) {
      repaint.sleep(kAnimationPeriod);
    } else if (settle_frames > 0) {
      glfwPollEvents();
      --settle_frames;
    } else {
      const Wake wake = wait_idle(window, repaint, blink_at);
      if (wake == Wake::Nothing) continue;
      blink_only = wake == Wake::Blink;
      if (!blink_only) settle_frames = kFramesAfterEvent;
    }
    // This frame shows what woke the loop so far; only what comes later wakes it again.
    state.woken = false;
    repaint.take_request();
    state.input.feed(window, &client);
    gui_frame(state.input, client);
    const std::uint64_t digest = frame_digest(*ImGui::GetDrawData());
    if (digest != shown_digest || std::exchange(state.exposed, false)) {
      present(window);
      shown_digest = digest;
    }
    blink_at = next_caret_blink();
    // A blink changes the caret and nothing that a later frame would lay out again.
    changing_frames = digest != last_digest && !blink_only ? changing_frames + 1 : 0;
    last_digest = digest;
    bool another = changing_frames > 0 && changing_frames <= kMostChangingFrames;
    if (state.input.pending(client)) another = true;
    if (client.update_fonts()) {
      font_texture.upload(atlas);
      another = true;
    }
    // After the fonts the first frame left out: their bake's scratch memory is freed before the
    // deferred work takes its own.
    if (std::exchange(first, false)) client.first_frame_shown();
    if (another) settle_frames = std::max(settle_frames, 1);
  }
}

}  // namespace

std::optional<std::string> run_window(const WindowOptions& options, const ClientCreator& create_client) {
  // The GUI context's atlas for the rest of the process. Baking it is the largest part of
  // start-up and needs no window: it runs while the window and its graphics context are made.
  auto* atlas = new ImFontAtlas();
  std::jthread baker([&options, atlas] {
    if (options.fonts) options.fonts(*atlas);
    atlas->Build();
  });
  glfwSetErrorCallback(record_glfw_error);
  if (glfwInit() != GLFW_TRUE) return last_glfw_error;
  GLFWwindow* window = nullptr;
  const GlVersion* version = nullptr;
  for (const GlVersion& candidate : kGlVersions) {
    window = create_window(options, candidate);
    if (window != nullptr) {
      version = &candidate;
      break;
    }
  }
  if (window == nullptr) return last_glfw_error;
  keep_same_time_key_taps();
  glfwSetWindowSizeLimits(window, options.min_width, options.min_height, GLFW_DONT_CARE, GLFW_DONT_CARE);
  set_icon(window, options.icon);
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);

  ImGuiContext* gui = ImGui::CreateContext(atlas);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the program writes no files
  io.LogFilename = nullptr;
  RunnerState state;
  glfwSetWindowUserPointer(window, &state);
  ImGui_ImplGlfw_InitForOpenGL(window, /*install_callbacks=*/false);
  install_callbacks(window);
  if (!ImGui_ImplOpenGL3_Init(version->glsl)) return std::string("the OpenGL 3 renderer could not start");
  prepare_renderer();
  baker.join();
  FontTexture font_texture(/*one_channel=*/version->core);
  font_texture.upload(*atlas);

  auto repaint = std::make_shared<GlfwRepaint>();
  std::unique_ptr<WindowClient> client = create_client(WindowContext{gui, repaint});
  state.client = client.get();
  run_frames(window, *client, *atlas, font_texture, *repaint);
  // Workers that finish later must not wake an event loop that is gone.
  repaint->close();
  state.client = nullptr;
  return std::nullopt;
}

}  // namespace ob::desktop
