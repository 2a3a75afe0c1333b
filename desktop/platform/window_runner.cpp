#include "platform/window_runner.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "imgui.h"
#include "imgui_impl_glfw.h"
#include "imgui_impl_opengl3.h"
#include "platform/font_texture.h"
#include "platform/frame_digest.h"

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
    if (open_) glfwPostEmptyEvent();
  }
  void close() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
  }

 private:
  std::mutex mutex_;
  bool open_ = true;
};

// The GUI reads key states once per frame: a key pressed and released between two frames would
// never be seen down. Such a release waits until a frame has seen the press.
struct HeldRelease {
  int key;
  int scancode;
  int mods;
};

// A shortcut the client takes (Ctrl+K focuses the search box) moves the typing focus only in
// the frames after it: the next frame asks for the focus and the one after gives it, and the
// field drops the characters of the frame that gives it. Keys and characters that came in the
// same batch (typed ahead while the program was busy) wait those frames out.
constexpr int kFramesInputWaits = 2;

struct WaitingInput {
  bool character;
  int key;
  int scancode;
  int action;
  int mods;
  unsigned int code_point;
};

struct RunnerState {
  WindowClient* client = nullptr;
  std::vector<int> pressed_since_frame;
  std::vector<HeldRelease> held_releases;
  int frames_input_waits = 0;
  std::vector<WaitingInput> waiting_input;
};

RunnerState& state_of(GLFWwindow* window) {
  return *static_cast<RunnerState*>(glfwGetWindowUserPointer(window));
}

bool is_modifier(int key) {
  return key == GLFW_KEY_LEFT_CONTROL || key == GLFW_KEY_RIGHT_CONTROL || key == GLFW_KEY_LEFT_SHIFT ||
         key == GLFW_KEY_RIGHT_SHIFT || key == GLFW_KEY_LEFT_ALT || key == GLFW_KEY_RIGHT_ALT ||
         key == GLFW_KEY_LEFT_SUPER || key == GLFW_KEY_RIGHT_SUPER;
}

// The GUI backend's callbacks are installed by hand so that the client sees key presses first.
void on_key(GLFWwindow* window, int key, int scancode, int action, int mods) {
  RunnerState& state = state_of(window);
  if (state.frames_input_waits > 0) {
    state.waiting_input.push_back({false, key, scancode, action, mods, 0});
    return;
  }
  if (action != GLFW_RELEASE && state.client != nullptr &&
      state.client->take_key_press(key, (mods & GLFW_MOD_CONTROL) != 0)) {
    state.frames_input_waits = kFramesInputWaits;
    return;
  }
  // Modifiers are released at once: a held Ctrl would swallow the characters typed after it.
  std::vector<int>& pressed = state.pressed_since_frame;
  if (action == GLFW_PRESS && !is_modifier(key)) pressed.push_back(key);
  if (action == GLFW_RELEASE && std::find(pressed.begin(), pressed.end(), key) != pressed.end()) {
    state.held_releases.push_back({key, scancode, mods});
    return;
  }
  ImGui_ImplGlfw_KeyCallback(window, key, scancode, action, mods);
}

void on_character(GLFWwindow* window, unsigned int code_point) {
  RunnerState& state = state_of(window);
  if (state.frames_input_waits > 0) {
    state.waiting_input.push_back({true, 0, 0, 0, 0, code_point});
    return;
  }
  ImGui_ImplGlfw_CharCallback(window, code_point);
}

// After a frame: the held releases reach the GUI, then the input that waited out a shortcut's
// frames (which may take another shortcut and wait again); true while there is any, so that
// further frames follow.
bool deliver_deferred_input(GLFWwindow* window) {
  RunnerState& state = state_of(window);
  state.pressed_since_frame.clear();
  const std::vector<HeldRelease> held = std::exchange(state.held_releases, {});
  for (const HeldRelease& release : held)
    ImGui_ImplGlfw_KeyCallback(window, release.key, release.scancode, GLFW_RELEASE, release.mods);
  if (state.frames_input_waits == 0) return !held.empty();
  if (--state.frames_input_waits > 0) return true;
  for (const WaitingInput& input : std::exchange(state.waiting_input, {})) {
    if (input.character) {
      on_character(window, input.code_point);
    } else {
      on_key(window, input.key, input.scancode, input.action, input.mods);
    }
  }
  return true;
}

void install_callbacks(GLFWwindow* window) {
  glfwSetWindowFocusCallback(window, ImGui_ImplGlfw_WindowFocusCallback);
  glfwSetCursorEnterCallback(window, ImGui_ImplGlfw_CursorEnterCallback);
  glfwSetMouseButtonCallback(window, ImGui_ImplGlfw_MouseButtonCallback);
  glfwSetScrollCallback(window, ImGui_ImplGlfw_ScrollCallback);
  glfwSetKeyCallback(window, on_key);
  glfwSetCharCallback(window, on_character);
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

void draw_frame(GLFWwindow* window, WindowClient& client) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  ImGui::NewFrame();
  client.frame();
  ImGui::Render();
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

// Frames follow input: the loop sleeps until an event (a worker's repaint request included),
// then draws a few frames so that the GUI settles (hover, focus changes), and goes on while one
// frame differs from the one before: the toolkit sizes auto-sized windows and scroll bars a frame
// or two after their contents change, and an idle loop would leave the screen half laid out.
void run_frames(GLFWwindow* window, WindowClient& client, ImFontAtlas& atlas, FontTexture& font_texture) {
  constexpr int kFramesAfterEvent = 3;
  constexpr int kMostChangingFrames = 30;  // something that changes every frame is an animation's business
  constexpr double kAnimationPeriod = 1.0 / 60;
  constexpr double kCursorBlinkPeriod = 0.5;  // a text field's cursor keeps blinking
  // An event can sit unseen in the display connection's queue while the loop waits on its socket
  // (another thread's call into the display library read it in): a close request or a click
  // would then wait out the whole period. The period bounds that wait.
  constexpr double kIdlePeriod = 1.0;
  int settle_frames = kFramesAfterEvent;
  int changing_frames = 0;
  std::uint64_t last_digest = 0;
  bool first = true;
  while (!glfwWindowShouldClose(window)) {
    if (client.animating()) {
      glfwWaitEventsTimeout(kAnimationPeriod);
    } else if (settle_frames > 0) {
      glfwPollEvents();
      --settle_frames;
    } else {
      glfwWaitEventsTimeout(ImGui::GetIO().WantTextInput ? kCursorBlinkPeriod : kIdlePeriod);
      settle_frames = kFramesAfterEvent;
    }
    draw_frame(window, client);
    const std::uint64_t digest = frame_digest(*ImGui::GetDrawData());
    changing_frames = digest != last_digest ? changing_frames + 1 : 0;
    last_digest = digest;
    bool another = changing_frames > 0 && changing_frames <= kMostChangingFrames;
    if (deliver_deferred_input(window)) another = true;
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
  run_frames(window, *client, *atlas, font_texture);
  // Workers that finish later must not wake an event loop that is gone.
  repaint->close();
  state.client = nullptr;
  return std::nullopt;
}

}  // namespace ob::desktop
