#include "platform/input_queue.h"

#include <GLFW/glfw3.h>

#include <algorithm>

#include "imgui.h"
#include "imgui_impl_glfw.h"
#include "imgui_internal.h"
#include "platform/window_runner.h"
#include "text/unicode_text.h"

namespace ob::desktop {
namespace {

// A focus move takes two frames at most (a request, then the move); one that never completes
// must not hold the keyboard.
constexpr int kMostFramesHeld = 3;

bool is_modifier(int key) {
  return key == GLFW_KEY_LEFT_CONTROL || key == GLFW_KEY_RIGHT_CONTROL || key == GLFW_KEY_LEFT_SHIFT ||
         key == GLFW_KEY_RIGHT_SHIFT || key == GLFW_KEY_LEFT_ALT || key == GLFW_KEY_RIGHT_ALT ||
         key == GLFW_KEY_LEFT_SUPER || key == GLFW_KEY_RIGHT_SUPER;
}

// A press the GUI acts on: a key it maps (arrows, Enter, BackSpace, Space ...; its letters only
// serve Ctrl shortcuts) or any key with a command modifier held. Other presses only come with
// their characters, which need no frame of their own.
bool read_by_gui(int key, int mods) {
  if ((mods & (GLFW_MOD_CONTROL | GLFW_MOD_ALT | GLFW_MOD_SUPER)) != 0) return true;
  const ImGuiIO& io = ImGui::GetIO();
  return std::find(io.KeyMap, io.KeyMap + ImGuiKey_A, key) != io.KeyMap + ImGuiKey_A;
}

}  // namespace

void InputQueue::key(int key, int scancode, int action, int mods) {
  events_.push_back({Kind::Key, key, scancode, action, mods});
}

// A full-width form (an input method in full-width mode types "０.５") reaches the GUI as its
// ASCII form: the faces have no glyphs for it, and a number is read the same either way.
void InputQueue::character(unsigned int code_point) {
  events_.push_back({.kind = Kind::Character, .code_point = text::ascii_of_full_width(code_point)});
}

void InputQueue::pointer_moved(double x, double y) {
  events_.push_back({.kind = Kind::Pointer, .x = x, .y = y});
}

void InputQueue::button(int button, int action) {
  events_.push_back({.kind = Kind::Button, .code = button, .action = action});
}

void InputQueue::wheel(double x, double y) {
  events_.push_back({.kind = Kind::Wheel, .x = x, .y = y});
}

// Whether an event must wait for the next frame:
// - a modifier change after characters this frame took (it would apply to them);
// - the press of a key the GUI acts on after that key's release this frame (the GUI would see
//   the key held, not pressed again);
// - a button change after keys or characters (a click outside the field being edited ends its
//   editing before the field takes the frame's characters), or after a wheel turn;
// - a pointer move after a wheel turn (the turn scrolls what the pointer was over).
bool InputQueue::waits_a_frame(const Event& event, const Taken& taken) {
  switch (event.kind) {
    case Kind::Key:
      if (is_modifier(event.code)) return taken.characters;
      return event.action == GLFW_PRESS && read_by_gui(event.code, event.mods) &&
             std::find(taken.released.begin(), taken.released.end(), event.code) != taken.released.end();
    case Kind::Button: return taken.characters || taken.keys || taken.wheel;
    case Kind::Pointer: return taken.wheel;
    case Kind::Character:
    case Kind::Wheel: return false;
  }
  return false;
}

// A key press (or its repeat) or a character: what a box with the keyboard focus would take.
bool InputQueue::is_typing(const Event& event) {
  return event.kind == Kind::Character || (event.kind == Kind::Key && event.action != GLFW_RELEASE);
}

bool InputQueue::feed_key(GLFWwindow* window, WindowClient* client, const Event& event, Taken& taken) {
  if (event.action != GLFW_RELEASE && client != nullptr &&
      client->take_key_press(event.code, (event.mods & GLFW_MOD_CONTROL) != 0)) {
    return true;
  }
  ImGui_ImplGlfw_KeyCallback(window, event.code, event.scancode, event.action, event.mods);
  taken.keys = true;
  if (event.action == GLFW_RELEASE) taken.released.push_back(event.code);
  return event.action == GLFW_PRESS && read_by_gui(event.code, event.mods);
}

// While the focus moves, the key releases at the head of the queue still go through: they type
// nothing, and a key the GUI saw pressed must not stay down across the held frames, where a slow
// frame (a loaded machine) would make the GUI repeat it (a second Tab, the typing in the box after).
void InputQueue::release_leading_keys(GLFWwindow* window) {
  while (!events_.empty() && events_.front().kind == Kind::Key && events_.front().action == GLFW_RELEASE) {
    const Event event = events_.front();
    events_.pop_front();
    ImGui_ImplGlfw_KeyCallback(window, event.code, event.scancode, event.action, event.mods);
  }
}

// A frame takes events up to and with the first key press the GUI acts on or the first button
// change (each seen in a frame of its own), and stops before one that must wait. While the
// typing focus moves it takes nothing: the text box that gets the focus drops the characters of
// the frame in which it gets it, and before that they would go to the box left or to none. While
// the client awaits a reply that may move the focus (a question being read, after the Enter that
// sent it left no box in use), it stops before the first typing: the value typed ahead for the
// input the question lacks would otherwise go to no box, and an Enter would compute the page left.
void InputQueue::feed(GLFWwindow* window, WindowClient* client) {
  const bool moving = typing_focus_moves(client != nullptr && client->focus_requested());
  held_frames_ = moving && !events_.empty() && held_frames_ < kMostFramesHeld ? held_frames_ + 1 : 0;
  if (held_frames_ > 0) {
    release_leading_keys(window);
    return;
  }
  const bool awaited = client != nullptr && client->focus_awaited();
  Taken taken;
  while (!events_.empty()) {
    const Event event = events_.front();
    if (waits_a_frame(event, taken) || (awaited && is_typing(event))) return;
    events_.pop_front();
    switch (event.kind) {
      case Kind::Character:
        ImGui_ImplGlfw_CharCallback(window, event.code_point);
        taken.characters = true;
        break;
      case Kind::Pointer:
        pointer_known_ = true;
        pointer_x_ = event.x;
        pointer_y_ = event.y;
        break;
      case Kind::Wheel:
        ImGui_ImplGlfw_ScrollCallback(window, event.x, event.y);
        taken.wheel = true;
        break;
      case Kind::Button:
        if (event.code >= 0 && event.code < static_cast<int>(buttons_down_.size()))
          buttons_down_[static_cast<std::size_t>(event.code)] = event.action == GLFW_PRESS;
        return;
      case Kind::Key:
        if (feed_key(window, client, event, taken)) return;
        break;
    }
  }
}

void InputQueue::apply_pointer(ImGuiIO& io) const {
  if (pointer_known_ && ImGui::IsMousePosValid(&io.MousePos))
    io.MousePos = ImVec2(static_cast<float>(pointer_x_), static_cast<float>(pointer_y_));
  for (std::size_t i = 0; i < buttons_down_.size(); ++i) io.MouseDown[i] = buttons_down_[i];
}

bool InputQueue::pending(const WindowClient& client) const {
  return !events_.empty() && !(client.focus_awaited() && is_typing(events_.front()));
}

bool typing_focus_moves(bool client_request) {
  const ImGuiContext& gui = *ImGui::GetCurrentContext();
  return client_request || gui.NavMoveSubmitted || gui.NavMoveForwardToNextFrame ||
         gui.NavNextActivateId != 0;
}

}  // namespace ob::desktop
