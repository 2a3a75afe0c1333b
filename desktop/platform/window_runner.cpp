#include "platform/window_runner.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "imgui.h"
#include "imgui_impl_glfw.h"
#include "imgui_impl_opengl3.h"
#include "imgui_internal.h"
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
    requested_ = true;
    if (open_) glfwPostEmptyEvent();
  }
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
  std::mutex mutex_;
  bool open_ = true;
  bool requested_ = false;
};

// Keys and characters reach the GUI through one queue, in the order they came, fed between
// frames as the GUI can take them: it reads key states once a frame, so a key pressed and
// released between two frames must be seen down in one of them; a text field applies a frame's
// characters before its keys, one key press a frame, and drops characters typed while Ctrl is
// down in that frame.
struct QueuedInput {
  bool character;
  int key;
  int scancode;
  int action;
  int mods;
  unsigned int code_point;
};

// A shortcut the client takes (Ctrl+K focuses the search box) moves the typing focus only in
// the frames after it: the next frame asks for the focus and the one after gives it, and the
// field drops the characters of the frame that gives it. The input queued behind the shortcut
// (typed ahead while the program was busy) waits those frames out.
constexpr int kFramesInputWaits = 2;

struct RunnerState {
  WindowClient* client = nullptr;
  std::deque<QueuedInput> input;
  int frames_input_waits = 0;
  bool woken = false;  // an event came in since the loop last looked
};

RunnerState& state_of(GLFWwindow* window) {
  return *static_cast<RunnerState*>(glfwGetWindowUserPointer(window));
}

void wake(GLFWwindow* window) {
  state_of(window).woken = true;
}

bool is_modifier(int key) {
  return key == GLFW_KEY_LEFT_CONTROL || key == GLFW_KEY_RIGHT_CONTROL || key == GLFW_KEY_LEFT_SHIFT ||
         key == GLFW_KEY_RIGHT_SHIFT || key == GLFW_KEY_LEFT_ALT || key == GLFW_KEY_RIGHT_ALT ||
         key == GLFW_KEY_LEFT_SUPER || key == GLFW_KEY_RIGHT_SUPER;
}

// A press the GUI acts on: a key it maps (arrows, Enter, BackSpace ...; its letters only serve
// Ctrl shortcuts) or any key with a command modifier held. Other presses only come with their
// characters, which need no frame of their own.
bool read_by_gui(const QueuedInput& input) {
  if ((input.mods & (GLFW_MOD_CONTROL | GLFW_MOD_ALT | GLFW_MOD_SUPER)) != 0) return true;
  const ImGuiIO& io = ImGui::GetIO();
  return std::find(io.KeyMap, io.KeyMap + ImGuiKey_A, input.key) != io.KeyMap + ImGuiKey_A;
}

void on_key(GLFWwindow* window, int key, int scancode, int action, int mods) {
  RunnerState& state = state_of(window);
  state.woken = true;
  state.input.push_back({false, key, scancode, action, mods, 0});
}

void on_character(GLFWwindow* window, unsigned int code_point) {
  RunnerState& state = state_of(window);
  state.woken = true;
  state.input.push_back({true, 0, 0, 0, 0, code_point});
}

// Whether a key change must wait for the next frame: a modifier change after characters this
// frame took (it would apply to them), or the press of a key the GUI acts on after that key's
// release this frame (the GUI would see the key held, not pressed again).
bool waits_a_frame(const QueuedInput& input, bool characters_taken, const std::vector<int>& released) {
  if (is_modifier(input.key)) return characters_taken;
  return input.action == GLFW_PRESS && read_by_gui(input) &&
         std::find(released.begin(), released.end(), input.key) != released.end();
}

// Before a frame: the queued input it can take, in order, up to and with the first press the
// GUI acts on. The client sees each press first; one it takes holds the rest.
void feed_input(GLFWwindow* window) {
  RunnerState& state = state_of(window);
  if (state.frames_input_waits > 0 && --state.frames_input_waits > 0) return;
  bool characters_taken = false;
  std::vector<int> released;
  while (!state.input.empty()) {
    const QueuedInput input = state.input.front();
    if (input.character) {
      state.input.pop_front();
      ImGui_ImplGlfw_CharCallback(window, input.code_point);
      characters_taken = true;
      continue;
    }
    if (waits_a_frame(input, characters_taken, released)) return;
    state.input.pop_front();
    if (input.action != GLFW_RELEASE && state.client != nullptr &&
        state.client->take_key_press(input.key, (input.mods & GLFW_MOD_CONTROL) != 0)) {
      state.frames_input_waits = kFramesInputWaits;
      return;
    }
    ImGui_ImplGlfw_KeyCallback(window, input.key, input.scancode, input.action, input.mods);
    if (input.action == GLFW_RELEASE) released.push_back(input.key);
    if (input.action == GLFW_PRESS && read_by_gui(input)) return;
  }
}

// Input still queued, or frames it waits out: further frames must follow.
bool input_pending(const RunnerState& state) {
  return !state.input.empty() || state.frames_input_waits > 0;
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
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int mods) {
    wake(w);
    ImGui_ImplGlfw_MouseButtonCallback(w, button, action, mods);
  });
  glfwSetScrollCallback(window, [](GLFWwindow* w, double x, double y) {
    wake(w);
    ImGui_ImplGlfw_ScrollCallback(w, x, y);
  });
  // The GUI reads the pointer's place itself each frame; a move only has to wake the loop.
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double, double) { wake(w); });
  glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int, int) { wake(w); });
  glfwSetWindowRefreshCallback(window, wake);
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
  // An event can sit unseen in the display connection's queue while the loop waits on its socket
  // (another thread's call into the display library read it in): a close request or a click
  // would then wait out the whole wait. Waking each second bounds that; it draws nothing.
  constexpr double kIdlePeriod = 1.0;
  const double wait = blink_at ? std::clamp(*blink_at - glfwGetTime(), 0.0, kIdlePeriod) : kIdlePeriod;
  glfwWaitEventsTimeout(wait);
  const bool event = std::exchange(state_of(window).woken, false);
  if (repaint.take_request() || event) return Wake::Event;
  return blink_at && glfwGetTime() >= *blink_at ? Wake::Blink : Wake::Nothing;
}

// Frames follow input: the loop sleeps until an event (a worker's repaint request included),
// then draws a few frames so that the GUI settles (hover, focus changes), and goes on while one
// frame differs from the one before: the toolkit sizes auto-sized windows and scroll bars a frame
// or two after their contents change, and an idle loop would leave the screen half laid out.
// Idle, it draws nothing but the blinks of a text field's caret.
void run_frames(GLFWwindow* window, WindowClient& client, ImFontAtlas& atlas, FontTexture& font_texture,
                GlfwRepaint& repaint) {
  constexpr int kFramesAfterEvent = 3;
  constexpr int kMostChangingFrames = 30;  // something that changes every frame is an animation's business
  constexpr double kAnimationPeriod = 1.0 / 60;
  int settle_frames = kFramesAfterEvent;
  int changing_frames = 0;
  std::uint64_t last_digest = 0;
  bool first = true;
  std::optional<double> blink_at;
  while (!glfwWindowShouldClose(window)) {
    bool blink_only = false;
    if (client.animating()) {
      glfwWaitEventsTimeout(kAnimationPeriod);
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
    state_of(window).woken = false;
    repaint.take_request();
    feed_input(window);
    draw_frame(window, client);
    blink_at = next_caret_blink();
    const std::uint64_t digest = frame_digest(*ImGui::GetDrawData());
    // A blink changes the caret and nothing that a later frame would lay out again.
    changing_frames = digest != last_digest && !blink_only ? changing_frames + 1 : 0;
    last_digest = digest;
    bool another = changing_frames > 0 && changing_frames <= kMostChangingFrames;
    if (input_pending(state_of(window))) another = true;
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
  run_frames(window, *client, *atlas, font_texture, *repaint);
  // Workers that finish later must not wake an event loop that is gone.
  repaint->close();
  state.client = nullptr;
  return std::nullopt;
}

}  // namespace ob::desktop
