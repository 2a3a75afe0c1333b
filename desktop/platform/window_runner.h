#pragma once
// The native window: GLFW with an OpenGL 3 context, and Dear ImGui drawn into it. The runner
// opens the window, hands the GUI context to the client's creator once, and then drives the
// client one frame at a time until the window is closed.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/png_image.h"
#include "platform/repaint_signal.h"

struct ImGuiContext;
struct ImFontAtlas;

namespace ob::desktop {

struct WindowOptions {
  std::string title;
  std::string app_id;  // the window's class on X11
  int width = 0;       // inner size, in screen points
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  std::optional<RgbaImage> icon;
  // Registers the GUI's fonts in its atlas, which the runner then bakes: on a thread of its own
  // while the window and its graphics context are being made. Only what the first frame draws
  // need be registered: the client's `update_fonts` may add the rest after it.
  std::function<void(ImFontAtlas&)> fonts;
};

class WindowClient {
 public:
  virtual ~WindowClient() = default;
  // One frame's drawing, between the GUI's new frame and its rendering.
  virtual void frame() = 0;
  // Frames are wanted without input (something on screen moves).
  virtual bool animating() const = 0;
  // A key press (or an auto-repeat of a held key) before the GUI sees it: `key` is the GUI's
  // key index, `command` whether the command modifier (Ctrl) is held. True takes the press out
  // of the GUI's input.
  virtual bool take_key_press(int key, bool command) = 0;
  // The client asked in its last frame for the keyboard focus to move in its next one.
  virtual bool focus_requested() const = 0;
  // The client waits for a reply that may give the keyboard focus to a box (a question being
  // read): what is typed meanwhile belongs to that box, not to the page on show.
  virtual bool focus_awaited() const = 0;
  // After a frame: true when the client baked the font atlas again (sizes left for after the
  // first frame, or glyphs the frame asked for); the runner then uploads its texture again and
  // draws another frame.
  virtual bool update_fonts() = 0;
  // Once, after the first frame is on screen and `update_fonts` has run after it: work that
  // start-up leaves until then.
  virtual void first_frame_shown() = 0;
};

struct WindowContext {
  ImGuiContext* gui = nullptr;
  std::shared_ptr<RepaintSignal> repaint;
};

using ClientCreator = std::function<std::unique_ptr<WindowClient>(const WindowContext&)>;

// Blocks until the window is closed and returns nothing then; returns the error text when no
// window or graphics context could be made. Nothing is torn down after the window closes: the
// caller ends the process, and workers that still run may keep using the repaint signal.
std::optional<std::string> run_window(const WindowOptions& options, const ClientCreator& create_client);

}  // namespace ob::desktop
