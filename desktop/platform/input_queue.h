#pragma once
// The window's input on its way to the GUI: keys, characters, pointer moves, button changes and
// wheel turns, in the order they happened, handed over between frames as the GUI can take them.
// The GUI reads key and button states once a frame: a key or button pressed and released
// between two frames must be seen down in one of them, and a click must not overtake the keys
// typed before it, whatever the frame rate.

#include <array>
#include <deque>
#include <vector>

struct GLFWwindow;
struct ImGuiIO;

namespace ob::desktop {

class WindowClient;

// Whether the GUI's next frame moves the typing focus: a focus request of the client's
// (`client_request`: a shortcut's or a Tab's, for its next frame) or one the GUI took in the frame
// just drawn (Tab between text boxes, a box asking for the focus), which its next frame carries
// out. The box that gets the focus ignores the characters of the frame that gives it.
bool typing_focus_moves(bool client_request);

class InputQueue {
 public:
  void key(int key, int scancode, int action, int mods);
  void character(unsigned int code_point);
  void pointer_moved(double x, double y);
  void button(int button, int action);
  void wheel(double x, double y);

  // Before a frame: hands the GUI the queued input it can take this frame, in order. The client
  // sees each key press first, and one it takes ends the frame's input. Nothing is handed over
  // while the typing focus moves (`typing_focus_moves`), and nothing from the first key press or
  // character on while the client awaits a reply that may move it (`focus_awaited`).
  void feed(GLFWwindow* window, WindowClient* client);
  // Between the backend's new frame and the GUI's: the pointer's place and buttons as the input
  // handed over so far left them (the backend reads the live ones, which may be later).
  void apply_pointer(ImGuiIO& io) const;
  // Input still queued that frames can hand over: further frames must follow. Typing that awaits
  // the client's reply waits for the frame that takes the reply, which the reply wakes.
  bool pending(const WindowClient& client) const;

 private:
  enum class Kind { Key, Character, Pointer, Button, Wheel };
  struct Event {
    Kind kind;
    int code = 0;  // the key or the button
    int scancode = 0;
    int action = 0;
    int mods = 0;
    unsigned int code_point = 0;
    double x = 0.0;  // the pointer's place, or the wheel's turn
    double y = 0.0;
  };
  // What the frame being fed took so far.
  struct Taken {
    bool characters = false;
    bool keys = false;
    bool wheel = false;
    std::vector<int> released;
  };

  static bool waits_a_frame(const Event& event, const Taken& taken);
  static bool is_typing(const Event& event);
  // Hands over the key releases at the head of the queue.
  void release_leading_keys(GLFWwindow* window);
  // Hands one key change over; true when the frame takes nothing after it.
  bool feed_key(GLFWwindow* window, WindowClient* client, const Event& event, Taken& taken);

  std::deque<Event> events_;
  int held_frames_ = 0;  // frames in a row that took nothing while the focus moved
  bool pointer_known_ = false;
  double pointer_x_ = 0.0;
  double pointer_y_ = 0.0;
  std::array<bool, 5> buttons_down_{};
};

}  // namespace ob::desktop
