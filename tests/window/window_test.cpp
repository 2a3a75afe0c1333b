// The real window under a virtual X server: the program opens a capability from its command line,
// computes it, and screenshots of both themes must show the page and the answer card: ctrl_pade,
// which scrolled down with the mouse wheel must show the answer's figures, and
// ctrl_observability, whose formula must be typeset with its matrix brackets drawn, at full
// width and at the narrowest width of 760. Started on its home page and driven by key events
// sent to its window, Ctrl+K, «routh», Down and Enter must highlight the first and then the
// second search result and open a capability page with its answer, at full width and at 760,
// also when Ctrl+K and the search text reach it in one batch, typed ahead of its frames.
// Started with --ask, a question the reader answers must open its page prefilled and computed,
// and one it cannot read must leave its notice, in the failure colour, above the home page. A
// value typed ahead with its Enter right after the Enter of a question that lacks it must reach
// the box the reply's page focuses, and the page compute.
// Keys typed ahead in one batch (Ctrl+A, BackSpace then Enter) must all act, and a question
// asked from a page scrolled to its figures must have its reply in view. Left alone, the window
// must draw nothing (its processor time over 10 s idle), and a hundred pointer moves over a still
// page must cost a small share of a core. Pasted spreadsheet cells and lines must stay apart (a
// paste through the test's own clipboard owner), a burst of keys followed at once by a click must
// act in that order, a whole task must work from the keyboard alone (search, open, two inputs,
// Compute, the answer, Ctrl+End, Ctrl+L), Escape must close About, and Compute on a page with a
// reading card above its form must bring its answer into view. On the LQR page, digits typed right
// after Tab, Shift+Tab, and Tab from Compute, in bursts and after a pause, must all reach the box
// that took the focus, and two spreadsheet rows pasted into A must stay rows. Each of the six
// drop-downs (three at full width, three at 760) must be reached, chosen and computed by keys
// alone, and chosen back to the worked example's answer; Ctrl+K and Ctrl+L pressed twice with
// typing between must leave the second typing alone in their box; a query retyped in a burst
// must start its highlight on the first hit, so Down and Enter open the second; and complex
// poles at 760 are screenshot, each shown whole. At the smallest window, 760 by 520, a drop-down
// or Compute that Tab reaches below the view must come into view with its focus ring, Compute's
// ring must stay in view with the answer it computed, a drop-down's list opened by Space must
// be on screen, the box a question's page focuses must be on screen to type into, and an answer
// taller than the view computed by Enter in a box must come into view below that box.
// Q, the Lyapunov page's right-hand box, clicked and then resized through one- and two-column
// layouts must keep the focus, in view, and read back (Ctrl+A, Ctrl+C) with every key typed after
// each resize; key pairs such as Shift+Tab Tab sent in one burst with one time, as the X server
// stamps keys sent together, must each act; Escape in a box must leave it with what was typed; and
// the side panel's highlight must move to the page a question opens, or off the search results.
// The log tells how long start-up took to the first drawn frame. Closing the window must end the program
// promptly with exit code 0.
//
// usage: window_test <program> <folder for the screenshots>
// Exit code 77 (a skipped test) when no virtual X server is installed.

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "robustness_dice.h"
#include "screen_checks.h"
#include "stb_image.h"

extern char** environ;

namespace {

using namespace window_check;
using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1320;
constexpr int kScreenHeight = 860;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::optional<std::string> find_in_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

// Starts a process with the current environment plus `extra` (NAME=value texts).
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra = {},
            posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<std::string> environment(extra);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text(*entry);
    if (text.rfind("DISPLAY=", 0) == 0 || text.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
    environment.push_back(text);
  }
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// The exit code once the process has ended within `timeout_ms`, else nothing.
std::optional<int> wait_exit(pid_t pid, double timeout_ms) {
  const Clock::time_point start = Clock::now();
  while (ms_since(start) < timeout_ms) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (!wait_exit(pid, 3000)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

class VirtualServer {
 public:
  bool start(const std::string& xvfb) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_ = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                  std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24", "-nolisten",
                  "tcp", "-br"},
                 {}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (pid_ <= 0 || number.empty()) return false;
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    return display_ != nullptr;
  }
  ~VirtualServer() {
    if (display_ != nullptr) XCloseDisplay(display_);
    stop(pid_);
  }

  const std::string& name() const { return name_; }
  Display* display() const { return display_; }

  Shot grab() const {
    Shot screen;
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), 0, 0, kScreenWidth, kScreenHeight,
                              AllPlanes, ZPixmap);
    if (image == nullptr) return screen;
    screen.width = kScreenWidth;
    screen.height = kScreenHeight;
    screen.rgb.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 3);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        std::uint8_t* out = &screen.rgb[(static_cast<std::size_t>(y) * kScreenWidth + x) * 3];
        out[0] = static_cast<std::uint8_t>((pixel >> 16) & 0xFF);
        out[1] = static_cast<std::uint8_t>((pixel >> 8) & 0xFF);
        out[2] = static_cast<std::uint8_t>(pixel & 0xFF);
      }
    }
    XDestroyImage(image);
    return screen;
  }

  // A key of the keyboard without symbols, given `symbol` (as a layout with that letter would).
  KeyCode spare_key(KeySym symbol) const {
    int low = 0;
    int high = 0;
    XDisplayKeycodes(display_, &low, &high);
    int per_key = 0;
    KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(low), high - low + 1, &per_key);
    KeyCode spare = 0;
    for (int code = high; code >= low && spare == 0; --code) {
      bool empty = true;
      for (int i = 0; i < per_key; ++i) empty = empty && map[(code - low) * per_key + i] == NoSymbol;
      if (empty) spare = static_cast<KeyCode>(code);
    }
    XFree(map);
    if (spare == 0) return 0;
    KeySym symbols[] = {symbol};
    XChangeKeyboardMapping(display_, spare, 1, symbols, 1);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the program reads the new mapping
    return spare;
  }

  std::optional<Rgb> pixel(int x, int y) const {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return Rgb{static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
               static_cast<int>(value & 0xFF)};
  }

  // A key going down or up in the window, as the keyboard would send it; `state` holds the
  // modifiers held (ControlMask). The program draws a frame per event, so a press and its
  // release are apart in time: the GUI must see the key down in one frame.
  void key(Window window, KeySym symbol, unsigned state, bool down) const {
    key_code(window, XKeysymToKeycode(display_, symbol), state, down);
  }

  void key_code(Window window, KeyCode code, unsigned state, bool down) const {
    XEvent event{};
    event.xkey.type = down ? KeyPress : KeyRelease;
    event.xkey.display = display_;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display_);
    event.xkey.time = same_time_ ? key_time_ : ++key_time_;
    event.xkey.same_screen = True;
    event.xkey.state = state;
    event.xkey.keycode = code;
    XSendEvent(display_, window, True, down ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(display_);
    if (!typing_ahead_) std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }

  // The keys `send` sends go out at once, as from a user typing ahead of a busy program: the
  // program reads them in one batch, without a frame between them.
  void type_ahead(const std::function<void()>& send) const {
    const bool outer = typing_ahead_;  // inside a burst, a burst of its own stays in it
    typing_ahead_ = true;
    send();
    typing_ahead_ = outer;
  }

  // The keys `send` sends go out at once and carry one time, as the X server stamps keys that reach
  // it together (xdotool key --delay 0 shift+Tab Tab): a key tapped twice in it has two presses of
  // one time.
  void same_time(const std::function<void()>& send) const {
    ++key_time_;
    const bool outer = same_time_;
    same_time_ = true;
    type_ahead(send);
    same_time_ = outer;
  }

  void tap(Window window, KeySym symbol, unsigned state = 0) const {
    key(window, symbol, state, true);
    key(window, symbol, state, false);
  }

  void ctrl_tap(Window window, KeySym symbol) const {
    key(window, XK_Control_L, 0, true);
    tap(window, symbol, ControlMask);
    key(window, XK_Control_L, ControlMask, false);
  }

  // A symbol typed as the keyboard would: with Shift when the key gives it shifted (":" on the
  // key of ";"). A symbol the keyboard lacks is given a spare key first.
  void type_symbol(Window window, KeySym symbol) const {
    KeyCode code = XKeysymToKeycode(display_, symbol);
    if (code == 0) code = spare_key(symbol);
    const unsigned state =
        XKeysymToKeycode(display_, symbol) == 0 || XkbKeycodeToKeysym(display_, code, 0, 0) == symbol
            ? 0
            : ShiftMask;
    if (state != 0) key(window, XK_Shift_L, 0, true);
    key_code(window, code, state, true);
    key_code(window, code, state, false);
    if (state != 0) key(window, XK_Shift_L, ShiftMask, false);
  }

  void type(Window window, const std::string& text) const {
    static const std::pair<char, const char*> kNamed[] = {
        {' ', "space"},     {':', "colon"}, {'=', "equal"},      {',', "comma"},       {'.', "period"},
        {';', "semicolon"}, {'-', "minus"}, {'_', "underscore"}, {'[', "bracketleft"}, {']', "bracketright"}};
    for (char letter : text) {
      std::string name(1, letter);
      for (const auto& [character, symbol_name] : kNamed) {
        if (character == letter) name = symbol_name;
      }
      type_symbol(window, XStringToKeysym(name.c_str()));
    }
  }

  void shift_tap(Window window, KeySym symbol) const {
    key(window, XK_Shift_L, 0, true);
    tap(window, symbol, ShiftMask);
    key(window, XK_Shift_L, ShiftMask, false);
  }

  // Tab, or Shift+Tab when `back`, as the keyboard sends them.
  void tab(Window window, bool back = false) const {
    if (back) return shift_tap(window, XK_Tab);
    tap(window, XK_Tab);
  }

  // Presses and releases the first button where the pointer is, without moving it.
  void click_in_place() const {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
  }

  void move_pointer(int x, int y) const {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XFlush(display_);
  }

  void click(int x, int y) const {
    move_pointer(x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    click_in_place();
  }

  // The top-level window whose class is the program's application id.
  // Turns the mouse wheel towards the user `notches` times with the pointer at (x, y), as the
  // X server's input devices would.
  void scroll_down(int x, int y, int notches) const {
    constexpr unsigned kWheelDown = 5;
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    for (int i = 0; i < notches; ++i) {
      XTestFakeButtonEvent(display_, kWheelDown, True, CurrentTime);
      XTestFakeButtonEvent(display_, kWheelDown, False, CurrentTime);
    }
    XFlush(display_);
  }

  Window find_window(const std::string& app_id) const {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
      XClassHint hint{};
      if (XGetClassHint(display_, children[i], &hint) == 0) continue;
      if (hint.res_class != nullptr && app_id == hint.res_class) found = children[i];
      if (hint.res_name != nullptr) XFree(hint.res_name);
      if (hint.res_class != nullptr) XFree(hint.res_class);
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  // The process that made the window, from the _NET_WM_PID property its toolkit sets; -1 when unknown.
  pid_t window_pid(Window window) const {
    const Atom property = XInternAtom(display_, "_NET_WM_PID", True);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (property == None || XGetWindowProperty(display_, window, property, 0, 1, False, XA_CARDINAL, &type,
                                               &format, &count, &after, &data) != Success) {
      return -1;
    }
    const pid_t pid = data != nullptr && count == 1 ? static_cast<pid_t>(*reinterpret_cast<long*>(data)) : -1;
    if (data != nullptr) XFree(data);
    return pid;
  }

  // What a window manager sends when the user closes the window.
  void ask_to_close(Window window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
  Display* display_ = nullptr;
  mutable Time key_time_ = 0;
  mutable bool typing_ahead_ = false;
  mutable bool same_time_ = false;
};

// The clipboard, as another program that copied a text holds it: the owner of the CLIPBOARD
// selection, which hands its text to the window on request, on a display connection and a thread
// of its own.
class Clipboard {
 public:
  explicit Clipboard(const std::string& display_name) : display_(XOpenDisplay(display_name.c_str())) {
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    selection_ = XInternAtom(display_, "CLIPBOARD", False);
    utf8_ = XInternAtom(display_, "UTF8_STRING", False);
    targets_ = XInternAtom(display_, "TARGETS", False);
    server_ = std::thread([this] { serve(); });
  }
  ~Clipboard() {
    stop_ = true;
    if (server_.joinable()) server_.join();
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  // Copies `text`: the window's next paste gets it.
  void copy(const std::string& text) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      text_ = text;
      owned_ = false;
    }
    wait_until_owned();
  }

 private:
  void wait_until_owned() const {
    for (int tries = 0; tries < 200; ++tries) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (owned_) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  void answer(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = request.property != None ? request.property : request.target;
    if (request.target == targets_) {
      Atom offered[] = {utf8_, XA_STRING, targets_};
      XChangeProperty(display_, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(offered), 3);
    } else if (request.target == utf8_ || request.target == XA_STRING) {
      std::lock_guard<std::mutex> lock(mutex_);
      XChangeProperty(display_, request.requestor, reply.property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
    } else {
      reply.property = None;
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(display_);
  }

  void serve() {
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    while (!stop_) {
      bool take = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        take = !owned_;
      }
      if (take) {
        XSetSelectionOwner(display_, selection_, window_, CurrentTime);
        XFlush(display_);
        std::lock_guard<std::mutex> lock(mutex_);
        owned_ = true;
      }
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == SelectionRequest) answer(event.xselectionrequest);
      }
      poll(&connection, 1, 10);
    }
  }

  Display* display_ = nullptr;
  Window window_ = 0;
  Atom selection_ = 0;
  Atom utf8_ = 0;
  Atom targets_ = 0;
  mutable std::mutex mutex_;
  std::string text_;
  bool owned_ = true;
  std::atomic<bool> stop_ = false;
  std::thread server_;
};

// The program under test runs several times slower when built with the sanitizers.
bool wait_until(double timeout_ms, const std::function<bool()>& done) {
  const Clock::time_point start = Clock::now();
  while (ms_since(start) < timeout_ms * ob::testing::kTimeBoundFactor) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// The text the CLIPBOARD selection's owner hands over, asked for on a display connection of the
// test's own; nothing when no owner answers within 5 s.
std::optional<std::string> clipboard_text(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return std::nullopt;
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom property = XInternAtom(display, "OB_WINDOW_TEST_TEXT", False);
  XConvertSelection(display, XInternAtom(display, "CLIPBOARD", False),
                    XInternAtom(display, "UTF8_STRING", False), property, window, CurrentTime);
  XFlush(display);
  std::optional<std::string> text;
  wait_until(5000, [&] {
    XEvent event;
    if (!XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (event.xselection.property != None &&
        XGetWindowProperty(display, window, property, 0, 1 << 16, True, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
      text = std::string(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    return true;
  });
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return text;
}

std::optional<Shot> load_png(const std::string& path) {
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
  if (pixels == nullptr) return std::nullopt;
  Shot screen;
  screen.width = width;
  screen.height = height;
  screen.rgb.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 3);
  stbi_image_free(pixels);
  return screen;
}

// The whole screen through ImageMagick's import into `path`, read back.
std::optional<Shot> screenshot(const VirtualServer& server, const std::string& import,
                               const std::string& path) {
  const pid_t grabber = spawn({import, "-display", server.name(), "-window", "root", path});
  std::optional<int> grabbed = grabber > 0 ? wait_exit(grabber, 20000) : std::nullopt;
  return grabbed == 0 ? load_png(path) : std::nullopt;
}

// The page scrolled to its end shows the answer's figures; true when it does.
bool figures_at_the_end(const VirtualServer& server, const std::string& import, const std::string& folder,
                        const Theme& theme) {
  constexpr int kPageX = 800;
  constexpr int kPageY = 500;
  server.scroll_down(kPageX, kPageY, 40);
  FigureFindings live;
  if (!wait_until(20000, [&] {
        live = inspect_figures(server.grab());
        return figures_shown(live);
      })) {
    std::printf("FAIL: no figures at the end of the page within 20 s: %s\n", describe(live).c_str());
    return false;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::string shot = folder + "/window_" + theme.name + "_figures.png";
  const std::optional<Shot> screen = screenshot(server, import, shot);
  if (!screen) {
    std::printf("FAIL: no screenshot at %s\n", shot.c_str());
    return false;
  }
  const FigureFindings found = inspect_figures(*screen);
  std::printf("screenshot %s: %s\n", shot.c_str(), describe(found).c_str());
  if (!figures_shown(found)) {
    std::printf("FAIL: the screenshot does not show the figures\n");
    return false;
  }
  return true;
}

// Enough failure-coloured pixels for a line of text (its glyphs' cores; the home page has none).
constexpr int kNoticeTextPixels = 40;

struct Visit;
using AfterAnswer = bool (*)(const VirtualServer& server, const std::string& import,
                             const std::string& folder, const Theme& theme, const Visit& visit);

// What one start of the program opens and checks.
struct Visit {
  const char* capability;
  const char* shot;              // the screenshot's name, before the theme's
  int width;                     // of the window, after it opened at the screen's size
  bool formula;                  // the formula must be typeset with drawn brackets
  bool figures;                  // scrolled to its end, the page must show the answer's figures
  const char* search = nullptr;  // started on the home page, the capability is opened by searching this
  const char* ask = nullptr;     // started with --ask this question; no capability: it is not read
  AfterAnswer after = nullptr;   // further checks once the page shows its answer
};

bool saved_shot(const VirtualServer& server, const std::string& import, const std::string& path) {
  if (screenshot(server, import, path)) return true;
  std::printf("FAIL: no screenshot at %s\n", path.c_str());
  return false;
}

constexpr int kAskBoxY = 22;

// Pixels that differ between two screenshots inside a rectangle.
int differing_pixels(const Shot& a, const Shot& b, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) count += near(a.at(x, y), b.at(x, y)) ? 0 : 1;
  }
  return count;
}

// The processor time a process has used (user and system), in seconds; nothing when unknown.
std::optional<double> processor_seconds(pid_t pid) {
  FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (file == nullptr) return std::nullopt;
  char line[1024] = {};
  const bool read = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  const char* after_name = read ? std::strrchr(line, ')') : nullptr;
  unsigned long user = 0;
  unsigned long system = 0;
  // After the name: state, then fields 4 to 13, then utime and stime (fields 14 and 15).
  if (after_name == nullptr ||
      std::sscanf(after_name + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) !=
          2) {
    return std::nullopt;
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The write calls a process has made (its "syscw" count); nothing when unknown. A drawn frame
// writes to the display connection (its swap, some seven calls under the virtual server).
std::optional<long> write_calls(pid_t pid) {
  FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/io").c_str(), "r");
  if (file == nullptr) return std::nullopt;
  char line[256] = {};
  std::optional<long> calls;
  long value = 0;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    if (std::sscanf(line, "syscw: %ld", &value) == 1) calls = value;
  }
  std::fclose(file);
  return calls;
}

// A hundred pointer moves over the still page, some 30 a second, cost a small share of a core: a
// move that changes nothing on screen is not drawn (each cost four drawn frames, 3.4 cores in all
// under the virtual server's software GL). The write calls tell the frames: a drawn frame's swap
// is some seven of them, the toolkit's reading of the pointer a few more.
bool pointer_moves_cost_little(const VirtualServer& server, pid_t pid) {
  constexpr int kMoves = 100;
  constexpr double kMostSeconds = 0.5;
  const std::optional<double> time_before = processor_seconds(pid);
  const std::optional<long> writes_before = write_calls(pid);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kMoves; ++i) {
    server.move_pointer(400 + i * 8, 300 + i % 7);
    std::this_thread::sleep_for(std::chrono::milliseconds(33));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::optional<double> time_after = processor_seconds(pid);
  const std::optional<long> writes_after = write_calls(pid);
  if (!time_before || !time_after || !writes_before || !writes_after) {
    std::printf("FAIL: the program's processor time or writes cannot be read (pid %d)\n",
                static_cast<int>(pid));
    return false;
  }
  const double seconds = *time_after - *time_before;
  std::printf("%d pointer moves in %.1f s: %.2f s of processor time, %ld write calls\n", kMoves,
              ms_since(start) / 1000.0, seconds, *writes_after - *writes_before);
  const bool cheap = seconds <= kMostSeconds * ob::testing::kTimeBoundFactor;
  if (!cheap) std::printf("FAIL: moving the pointer over a still page keeps drawing\n");
  return cheap;
}

// Left alone, with nothing computing and no text field in use, the window draws nothing: over
// 10 s it writes nothing to the display (each frame would) and its processor time stays near
// nothing (drawing 4 frames a second cost 11 % of a core under the virtual server's software GL).
bool idle_window_draws_nothing(const VirtualServer& server, const std::string& /*import*/,
                               const std::string& /*folder*/, const Theme& /*theme*/,
                               const Visit& /*visit*/) {
  constexpr double kIdleSeconds = 10.0;
  constexpr double kMostIdleShare = 0.02;
  constexpr long kMostWriteCalls = 7;  // a frame's worth
  const pid_t pid = server.window_pid(server.find_window("ombrix-control-systems"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // hover and settle frames end
  const std::optional<double> time_before = processor_seconds(pid);
  const std::optional<long> writes_before = write_calls(pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
  const std::optional<double> time_after = processor_seconds(pid);
  const std::optional<long> writes_after = write_calls(pid);
  if (!time_before || !time_after || !writes_before || !writes_after) {
    std::printf("FAIL: the program's processor time or writes cannot be read (pid %d)\n",
                static_cast<int>(pid));
    return false;
  }
  const double share = (*time_after - *time_before) / kIdleSeconds;
  const long writes = *writes_after - *writes_before;
  std::printf("idle window: %.2f s of processor time in %.0f s (%.1f %% of a core), %ld write calls\n",
              *time_after - *time_before, kIdleSeconds, share * 100.0, writes);
  const bool idle = share <= kMostIdleShare * ob::testing::kTimeBoundFactor && writes <= kMostWriteCalls;
  if (!idle) std::printf("FAIL: the idle window keeps drawing\n");
  return pointer_moves_cost_little(server, pid) && idle;
}

// From a page scrolled to its figures, keys typed ahead in one batch into the ask box: Ctrl+A
// must select what is there (typed over, the box shows what slower typing gives), and a
// BackSpace and an Enter arriving together must both act: the question is asked, and the reply
// to it, a notice that it was not read, must be in view although it stands above the page.
bool batched_keys_and_the_reply_in_view(const VirtualServer& server, const std::string& import,
                                        const std::string& folder, const Theme& theme, const Visit& visit) {
  constexpr int kAskBoxLeft = 110;
  constexpr int kAskBoxRight = 600;
  const Window window = server.find_window("ombrix-control-systems");
  server.scroll_down(visit.width / 2 + 150, 500, 40);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  server.click(400, kAskBoxY);
  server.ctrl_tap(window, XK_a);
  server.tap(window, XK_BackSpace);
  server.type(window, "hello");
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const Shot typed_slowly = server.grab();
  server.type_ahead([&] {
    server.ctrl_tap(window, XK_a);
    server.type(window, "hello");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const int differing = differing_pixels(typed_slowly, server.grab(), kAskBoxLeft, 8, kAskBoxRight, 38);
  std::printf("Ctrl+A and \"hello\" typed ahead: %d pixels of the ask box differ from typing slowly\n",
              differing);
  bool ok = differing < 30;
  if (!ok) std::printf("FAIL: Ctrl+A typed ahead was lost\n");
  const int failure_before = failure_text_pixels(server.grab(), theme);
  server.type_ahead([&] {
    server.type(window, "x");
    server.tap(window, XK_BackSpace);
    server.tap(window, XK_Return);
  });
  int pixels = 0;
  const bool shown = wait_until(20000, [&] {
    pixels = failure_text_pixels(server.grab(), theme) - failure_before;
    return pixels >= kNoticeTextPixels;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string shot = folder + "/reply_in_view_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  std::printf("screenshot %s: %d more pixels in the failure colour\n", shot.c_str(), pixels);
  if (!shown) std::printf("FAIL: no notice in view after BackSpace and Enter typed ahead\n");
  return ok && shown;
}

// "Ж€" typed into the ask box is drawn in the faces: it looks different from "??", which is what
// characters missing from the font atlas are drawn as.
bool typed_characters_drawn(const VirtualServer& server, const std::string& import, const std::string& folder,
                            const Theme& theme) {
  const Window window = server.find_window("ombrix-control-systems");
  server.click(400, kAskBoxY);
  server.type_symbol(window, XK_Cyrillic_ZHE);
  server.type_symbol(window, XK_EuroSign);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const Shot typed = server.grab();
  if (!saved_shot(server, import, folder + "/typed_glyphs_" + theme.name + ".png")) return false;
  server.ctrl_tap(window, XK_a);
  server.tap(window, XK_BackSpace);
  server.type_symbol(window, XK_question);
  server.type_symbol(window, XK_question);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const int differing = differing_pixels(typed, server.grab(), 110, 8, 300, 38);
  std::printf("typed characters: %d pixels differ from \"??\"\n", differing);
  if (differing < 30) std::printf("FAIL: the typed characters are drawn as \"?\"\n");
  server.ctrl_tap(window, XK_a);
  server.tap(window, XK_BackSpace);
  return differing >= 30;
}

// A click on About with the pointer kept still, after the window went idle, shows the About
// window at once: a large change over the central page (the click's own hover is in the top bar).
bool about_shown_after_still_click(const VirtualServer& server, const std::string& import,
                                   const std::string& folder, const Theme& theme) {
  constexpr int kWindowPixels = 20000;
  server.move_pointer(kScreenWidth - 45, kAskBoxY);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const Shot before = server.grab();
  server.click_in_place();
  int changed = 0;
  const bool shown = wait_until(1500, [&] {
    changed = differing_pixels(before, server.grab(), kCentralMarginX, 60, kScreenWidth, kScreenHeight);
    return changed >= kWindowPixels;
  });
  const std::string shot = folder + "/about_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  std::printf("screenshot %s: %d pixels changed over the page\n", shot.c_str(), changed);
  if (!shown) std::printf("FAIL: no About window within 1.5 s of a click without pointer movement\n");
  server.tap(server.find_window("ombrix-control-systems"), XK_Escape);
  const bool closed = wait_until(1500, [&] {
    changed = differing_pixels(before, server.grab(), kCentralMarginX, 60, kScreenWidth, kScreenHeight);
    return changed < kWindowPixels / 20;
  });
  std::printf("Escape: %d pixels of the page differ from before About\n", changed);
  if (!closed) std::printf("FAIL: Escape did not close About\n");
  return shown && closed;
}

bool typed_characters_and_about(const VirtualServer& server, const std::string& import,
                                const std::string& folder, const Theme& theme, const Visit& /*visit*/) {
  const bool typed = typed_characters_drawn(server, import, folder, theme);
  return about_shown_after_still_click(server, import, folder, theme) && typed;
}

// The unread question's notice above the home page: its message, and no page with a Compute button.
bool notice_shown(const VirtualServer& server, const std::string& import, const std::string& folder,
                  const Theme& theme, const Visit& visit) {
  int pixels = 0;
  const bool shown = wait_until(20000, [&] {
    const Shot screen = server.grab();
    pixels = failure_text_pixels(screen, theme);
    return pixels >= kNoticeTextPixels && inspect(screen, theme).button_row < 0;
  });
  const std::string shot = folder + "/" + visit.shot + "_" + theme.name + ".png";
  if (!screenshot(server, import, shot)) {
    std::printf("FAIL: no screenshot at %s\n", shot.c_str());
    return false;
  }
  std::printf("screenshot %s: %d pixels in the failure colour\n", shot.c_str(), pixels);
  if (!shown) std::printf("FAIL: no notice of the unread question above the home page\n");
  return shown;
}

// The row of the selected search result once it shows below `below`, else -1.
int wait_for_highlight(const VirtualServer& server, const Theme& theme, int below) {
  int row = -1;
  wait_until(10000, [&] {
    row = highlight_row(server.grab(), theme);
    return row > below;
  });
  return row > below ? row : -1;
}

// Enter on the search result that `query`, just typed, highlights, and a moment for its page to
// open; false, said, when no result shows.
bool open_highlighted_result(const VirtualServer& server, Window window, const Theme& theme,
                             const char* query) {
  if (wait_for_highlight(server, theme, -1) < 0) {
    std::printf("FAIL: no search result for \"%s\"\n", query);
    return false;
  }
  server.tap(window, XK_Return);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  return true;
}

// Ctrl+K and the visit's search text, typed ahead in one batch, must highlight the first result,
// Down the second, and Enter opens it; the results are screenshot before Down.
bool search_and_open(const VirtualServer& server, const std::string& import, const std::string& folder,
                     const Theme& theme, const Visit& visit) {
  const Window window = server.find_window("ombrix-control-systems");
  server.type_ahead([&] {
    server.ctrl_tap(window, XK_k);
    server.type(window, visit.search);
  });
  const int first = wait_for_highlight(server, theme, -1);
  if (first < 0) {
    std::printf("FAIL: no highlighted search result after Ctrl+K and \"%s\"\n", visit.search);
    return false;
  }
  const std::string shot = folder + "/" + visit.shot + "_results_" + theme.name + ".png";
  if (!screenshot(server, import, shot)) {
    std::printf("FAIL: no screenshot at %s\n", shot.c_str());
    return false;
  }
  server.tap(window, XK_Down);
  const int second = wait_for_highlight(server, theme, first);
  if (second < 0) {
    std::printf("FAIL: Down did not move the highlight below row %d\n", first);
    return false;
  }
  std::printf("search results: first row highlighted at y %d, after Down at y %d\n", first, second);
  server.tap(window, XK_Return);
  return true;
}

// At 760 wide, the Smith fit's title starts with a word wider than the line
// ("First-order-plus-dead-time"): opened from the search, its page is screenshot to show the
// title broken after a hyphen (the breaking itself is held by the desktop tests).
bool long_title_opened_by_search(const VirtualServer& server, const std::string& import,
                                 const std::string& folder, const Theme& theme, const Visit& /*visit*/) {
  const Window window = server.find_window("ombrix-control-systems");
  server.type_ahead([&] {
    server.ctrl_tap(window, XK_k);
    server.type(window, "smith two point");
  });
  if (!open_highlighted_result(server, window, theme, "smith two point")) return false;
  const std::string shot = folder + "/title_760_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  std::printf("screenshot %s: the Smith fit's page\n", shot.c_str());
  return true;
}

// The screen once it stops changing: grabs until two in a row agree (on a loaded machine the
// frames that drop a caret, bring an answer or move the focus may take longer than any fixed
// pause).
Shot still_screen(const VirtualServer& server) {
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Shot last = server.grab();
  for (int tries = 0; tries < 30; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Shot next = server.grab();
    if (next.rgb == last.rgb) return next;
    last = std::move(next);
  }
  return last;
}

// Places on a capability page at the window's full width, from the top row of its Compute
// button: the first row of text boxes above it, the buttons in it.
constexpr int kFirstBoxX = 590;
constexpr int kSecondBoxX = 1038;
constexpr int kBoxAboveButton = 31;
constexpr int kComputeX = 427;
constexpr int kResetX = 530;
constexpr int kButtonMiddle = 15;

// Where the pointer rests between checks: the top bar's empty stretch, which nothing reacts to.
void pointer_aside(const VirtualServer& server) {
  server.move_pointer(1135, kAskBoxY);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

int compute_button_row(const VirtualServer& server, const Theme& theme) {
  return inspect(server.grab(), theme).button_row;
}

// The central page left of its scroll bar, below the top bar (from `top` to `bottom`).
int page_pixels_differing(const Shot& a, const Shot& b, int top = 60, int bottom = kBottomY) {
  return differing_pixels(a, b, kCentralMarginX, top, kScreenWidth - 30, bottom);
}

// The window made `width` by `height`: the server's black background shows beside or below it.
bool resized(const VirtualServer& server, Window window, int width, int height) {
  XResizeWindow(server.display(), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(server.display());
  const int x = width < kScreenWidth ? width + 5 : kCentralMarginX;
  const int y = height < kScreenHeight ? height + 5 : kBottomY;
  const bool done = window != 0 && wait_until(10000, [&] {
                      const std::optional<Rgb> pixel = server.pixel(x, y);
                      return pixel && pixel->r == 0 && pixel->g == 0 && pixel->b == 0;
                    });
  if (!done) std::printf("FAIL: the window was not made %dx%d\n", width, height);
  return done;
}

// Below the top bar: where the central page's view begins.
constexpr int kPageTop = 48;

// `question` asked with Ctrl+L (its whole text selected, typed over) and Enter: the screen once the
// reply has changed the page and holds still (the reply's page may scroll its reading out of view).
Shot asked(const VirtualServer& server, Window window, const std::string& question) {
  constexpr int kPageChanged = 5000;
  pointer_aside(server);
  const Shot before = still_screen(server);
  server.ctrl_tap(window, XK_l);
  server.type(window, question);
  server.tap(window, XK_Return);
  wait_until(20000, [&] { return page_pixels_differing(before, server.grab()) >= kPageChanged; });
  return still_screen(server);
}

// What `text` typed where the keyboard focus is drew in the page's view of `width` by `height`.
std::vector<Point> typed_in_view(const VirtualServer& server, Window window, const Theme& theme,
                                 const Shot& before, const std::string& text, int width, int height) {
  server.type(window, text);
  return typed_ink(before, still_screen(server), theme, kPageTop, width - 30, height);
}

// Ink of one line of text, a value's few characters: what a value typed into a box in view draws
// (some 60 pixels for four characters; a caret alone is about 16).
bool one_line(const std::vector<Point>& ink) {
  constexpr std::size_t kValueInk = 40;
  constexpr int kLineHeight = 30;
  const RowSpan rows = ink_rows(ink);
  return ink.size() >= kValueInk && rows.last - rows.first <= kLineHeight;
}

// Scrolled down, a question read incompletely opens its page with the keyboard focus in the input
// it lacks (wn), and the page scrolls from its top as little as shows that box: at full width the
// question's reading (its message in the failure colour) and the box both fit and show, and 4.25
// typed next shows in view; at 760 wide both cannot fit, and 4.25 shows at the view's bottom (the
// box ends there), not where the page before stood nor out of view.
bool new_page_shows_its_focused_box(const VirtualServer& server, const std::string& import,
                                    const std::string& folder, const Theme& theme, const Visit& /*visit*/) {
  constexpr int kBottomBand = 60;
  const Window window = server.find_window("ombrix-control-systems");
  bool ok = true;
  for (const int width : {kScreenWidth, 760}) {
    if (width != kScreenWidth && !resized(server, window, width, kScreenHeight)) return false;
    server.scroll_down(width / 2 + 150, 500, 15);
    const Shot opened = asked(server, window, "peak time with zeta = 0.6");
    const int reading = failure_text_pixels(opened, theme);
    const std::vector<Point> ink = typed_in_view(server, window, theme, opened, "4.25", width, kScreenHeight);
    const RowSpan rows = ink_rows(ink);
    const std::string shot = folder + "/reading_" + std::to_string(width) + "_" + theme.name + ".png";
    if (!saved_shot(server, import, shot)) return false;
    const bool placed =
        width == kScreenWidth ? reading >= kNoticeTextPixels : rows.last >= kScreenHeight - kBottomBand;
    std::printf(
        "screenshot %s: the reading's message in %d pixels; 4.25 typed shows in %zu pixels, rows %d to %d\n",
        shot.c_str(), reading, ink.size(), rows.first, rows.last);
    if (!one_line(ink) || !placed) {
      std::printf("FAIL: at %d wide the new page does not show %s\n", width,
                  width == kScreenWidth ? "both the reading and the focused box"
                                        : "the focused box at the view's bottom");
      ok = false;
    }
  }
  return ok;
}

void paste(const VirtualServer& server, Window window, Clipboard& clipboard, const std::string& text) {
  server.ctrl_tap(window, XK_a);
  clipboard.copy(text);
  server.ctrl_tap(window, XK_v);
}

// Two spreadsheet cells pasted into theta stay two words: "0.5 2" is no number and the answer
// says so (it was computed as 0.52). A question on two lines pasted into the ask box is read as
// on one line: its page opens with its answer and no notice.
bool pasted_cells_and_lines_stay_apart(const VirtualServer& server, const std::string& import,
                                       const std::string& folder, const Theme& theme,
                                       const Visit& /*visit*/) {
  const Window window = server.find_window("ombrix-control-systems");
  Clipboard clipboard(server.name());
  const int button = compute_button_row(server, theme);
  server.click(kFirstBoxX, button - kBoxAboveButton);
  paste(server, window, clipboard, "0.5\t2");
  server.tap(window, XK_Return);
  Findings found;
  const bool refused = wait_until(20000, [&] {
    found = inspect(server.grab(), theme);
    return found.bad_pixels >= kNoticeTextPixels && found.good_pixels < kNoticeTextPixels;
  });
  std::string shot = folder + "/paste_cells_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  std::printf("screenshot %s: %s\n", shot.c_str(), describe(found).c_str());
  if (!refused) std::printf("FAIL: \"0.5<TAB>2\" pasted into theta was computed\n");
  server.click(400, kAskBoxY);
  paste(server, window, clipboard, "peak time: zeta = 0.6\nwn = 5");
  server.tap(window, XK_Return);
  int notice = 0;
  const bool read = wait_until(20000, [&] {
    const Shot screen = server.grab();
    found = inspect(screen, theme);
    notice = failure_text_pixels(screen, theme);
    return page_with_answer(found) && notice < kNoticeTextPixels;
  });
  shot = folder + "/paste_question_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  std::printf("screenshot %s: %s, %d pixels in the failure colour\n", shot.c_str(), describe(found).c_str(),
              notice);
  if (!read) std::printf("FAIL: a question pasted on two lines was not read\n");
  return refused && read;
}

// The coefficients box after Enter, as a screenshot of its row.
bool same_box(const Shot& a, const Shot& b, int box_y) {
  return differing_pixels(a, b, kCentralMarginX, box_y - 14, kScreenWidth / 2, box_y + 14) < 30;
}

// Rows of a spreadsheet pasted into the coefficients become the list typed as "1, 6, 11, 6"
// (they were glued into 16116). Keys typed in a burst and a click on Compute at once give the
// screen that typing them slowly and then clicking gives: the click comes after every key (it
// used to compute the first three coefficients).
bool keys_and_clicks_in_order(const VirtualServer& server, const std::string& import,
                              const std::string& folder, const Theme& theme, const Visit& /*visit*/) {
  constexpr const char* kPolynomial = "2, 7, 13, 11, 5, 1, 0.5, 0.25, 0.125";
  const Window window = server.find_window("ombrix-control-systems");
  Clipboard clipboard(server.name());
  const int button = compute_button_row(server, theme);
  const int box_y = button - kBoxAboveButton;
  server.click(kFirstBoxX, box_y);
  server.ctrl_tap(window, XK_a);
  server.type(window, "1, 6, 11, 6");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const Shot typed = server.grab();
  paste(server, window, clipboard, "1\t6\r\n11\t6\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const bool rows_listed = same_box(typed, server.grab(), box_y);
  std::printf("rows pasted into the coefficients %s the list typed\n",
              rows_listed ? "show as" : "DIFFER from");

  server.ctrl_tap(window, XK_a);
  server.type(window, kPolynomial);
  server.click(kComputeX, button + kButtonMiddle);
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  pointer_aside(server);
  server.ctrl_tap(window, XK_Home);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const Shot slowly = server.grab();

  server.click(kFirstBoxX, box_y);
  server.ctrl_tap(window, XK_a);
  server.type(window, "1, 2");
  server.tap(window, XK_Return);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  server.ctrl_tap(window, XK_Home);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  server.click(kFirstBoxX, box_y);
  server.ctrl_tap(window, XK_a);
  server.type_ahead([&] {
    server.type(window, kPolynomial);
    server.move_pointer(kComputeX, button + kButtonMiddle);
    server.click_in_place();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  pointer_aside(server);
  server.ctrl_tap(window, XK_Home);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const Shot burst = server.grab();
  const std::string shot = folder + "/burst_then_click_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  // Down to the answer's last value: the time it took, below, differs per run.
  const int differing = page_pixels_differing(slowly, burst, 60, button + 330);
  std::printf("screenshot %s: %d pixels of the page differ from typing slowly, then clicking\n", shot.c_str(),
              differing);
  if (!rows_listed) std::printf("FAIL: pasted rows did not become the list\n");
  if (differing >= 30) std::printf("FAIL: the click overtook the keys typed before it\n");
  return rows_listed && differing < 30;
}

// The LQR page's four boxes, typed in by the mouse, by Tab between the boxes and by Tab from
// Compute back into them, in bursts and with a human pause after each Tab: each way must give the
// boxes the mouse gives. The box that takes the focus ignores the characters of the frame in
// which it takes it, and "25" typed right after a Tab gave R = 5, an answer shown as SOLVED for
// other inputs. Digits follow each Tab directly: a Ctrl+A after the Tab would hide the loss. The
// ways alternate between two sets of values, so that every box changes. Then two rows of a
// spreadsheet pasted into A must stay rows ("0, 1; -2, -3", not "0, 1, -2, -3") and compute.
bool typing_after_focus_moves(const VirtualServer& server, const std::string& import,
                              const std::string& folder, const Theme& theme, const Visit& /*visit*/) {
  using Values = std::array<const char*, 4>;  // A, B, Q, R
  constexpr Values kOne = {"0 1; -2 -3", "1, 1", "2 0; 0 2", "25"};
  constexpr Values kOther = {"1 0; 0 -1", "0, 2", "3 0; 0 3", "14"};
  constexpr int kRowPitch = 64;
  const Window window = server.find_window("ombrix-control-systems");
  const int button = compute_button_row(server, theme);
  const int second_row = button - kBoxAboveButton;
  const int first_row = second_row - kRowPitch;
  const std::array<std::pair<int, int>, 4> places = {{{kFirstBoxX, first_row},
                                                      {kSecondBoxX, first_row},
                                                      {kFirstBoxX, second_row},
                                                      {kSecondBoxX, second_row}}};
  // The page once no box keeps the focus: a click on the top bar's empty stretch, then grabs until
  // two in a row agree (on a loaded machine the frames that drop the caret and the highlight may
  // take longer than any fixed pause).
  const auto boxes = [&] {
    server.click(1135, kAskBoxY);
    return still_screen(server);
  };
  const auto click_box = [&](std::size_t box) {
    server.click(places[box].first, places[box].second);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  };
  const auto by_mouse = [&](const Values& values) {
    for (std::size_t box = 0; box < values.size(); ++box) {
      click_box(box);
      server.type_ahead([&] {
        server.ctrl_tap(window, XK_a);
        server.type(window, values[box]);
      });
    }
    return boxes();
  };
  // A Tab (Shift+Tab when `back`), then `value`: at once in a burst, else after a human pause.
  // Keys go out together, as from quick taps: the frames that follow them alone must complete the
  // focus move.
  const auto tab_and_type = [&](bool burst, bool back, const char* value) {
    server.type_ahead([&] { server.tab(window, back); });
    if (!burst) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    server.type_ahead([&] { server.type(window, value); });
  };

  const Shot other_by_mouse = by_mouse(kOther);
  const Shot one_by_mouse = by_mouse(kOne);
  if (!saved_shot(server, import, folder + "/lqr_typed_" + theme.name + ".png")) return false;

  struct Way {
    const char* name;
    bool burst;
    const Values& values;
    std::size_t start;  // the box clicked first
    std::function<void(bool burst, const Values& values)> keys;
  };
  const Way ways[] = {
      {"Tab between the boxes, a burst", true, kOther, 0,
       [&](bool burst, const Values& v) {
         server.ctrl_tap(window, XK_a);
         server.type(window, v[0]);
         for (std::size_t box = 1; box < 4; ++box) tab_and_type(burst, false, v[box]);
       }},
      {"Shift+Tab between the boxes, pausing", false, kOne, 3,
       [&](bool burst, const Values& v) {
         server.type_ahead([&] {
           server.ctrl_tap(window, XK_a);
           server.type(window, v[3]);
         });
         for (std::size_t box = 3; box-- > 0;) tab_and_type(burst, true, v[box]);
       }},
      {"Tab from Compute back into the first box, a burst", true, kOther, 3,
       [&](bool burst, const Values& v) {
         server.ctrl_tap(window, XK_a);
         server.type(window, v[3]);
         server.tab(window);  // on to Compute
         for (std::size_t box = 0; box < 3; ++box) tab_and_type(burst, false, v[box]);
       }},
      {"Shift+Tab from Compute back into the last box, pausing", false, kOne, 0,
       [&](bool burst, const Values& v) {
         server.type_ahead([&] {
           server.ctrl_tap(window, XK_a);
           server.type(window, v[0]);
         });
         for (std::size_t box = 1; box < 3; ++box) tab_and_type(burst, false, v[box]);
         server.tab(window);
         server.tab(window);  // on to Compute
         std::this_thread::sleep_for(std::chrono::milliseconds(250));
         tab_and_type(burst, true, v[3]);
       }},
  };
  bool ok = true;
  for (const Way& way : ways) {
    click_box(way.start);
    if (way.burst) {
      server.type_ahead([&] { way.keys(true, way.values); });
    } else {
      way.keys(false, way.values);
    }
    const Shot& expected = &way.values == &kOne ? one_by_mouse : other_by_mouse;
    const int differing = page_pixels_differing(expected, boxes(), first_row - 16, second_row + 16);
    std::printf("%s: %d pixels of the boxes differ from typing with the mouse\n", way.name, differing);
    if (differing >= 30) {
      std::printf("FAIL: %s lost or misplaced typed characters\n", way.name);
      saved_shot(server, import, folder + "/lqr_lost_" + theme.name + ".png");
      ok = false;
    }
  }

  // Two spreadsheet rows pasted into A, against the rows typed with their separators.
  Clipboard clipboard(server.name());
  click_box(0);
  server.type_ahead([&] {
    server.ctrl_tap(window, XK_a);
    server.type(window, "0, 1; -2, -3");
  });
  const Shot typed = boxes();
  click_box(0);
  paste(server, window, clipboard, "0\t1\r\n-2\t-3\r\n");
  const Shot pasted = boxes();
  const bool rows_kept = page_pixels_differing(typed, pasted, first_row - 16, first_row + 16) < 30;
  server.click(kComputeX, button + kButtonMiddle);
  pointer_aside(server);
  Findings found;
  const bool solved = wait_until(10000, [&] {
    found = inspect(server.grab(), theme);
    return found.good_pixels >= kNoticeTextPixels && found.bad_pixels < kNoticeTextPixels;
  });
  const std::string shot = folder + "/lqr_pasted_rows_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  std::printf("screenshot %s: rows pasted into A %s the rows typed; %s\n", shot.c_str(),
              rows_kept ? "show as" : "DIFFER from", describe(found).c_str());
  if (!rows_kept || !solved)
    std::printf("FAIL: spreadsheet rows pasted into A did not stay rows and compute\n");
  return ok && rows_kept && solved;
}

// A whole task from the keyboard: Ctrl+K and a query, Enter opens the page, Tab goes to theta,
// Tab to n and Tab on to Compute, Enter computes. Its answer is the one the same edits give with
// the mouse, and differs from the worked example's. Ctrl+End scrolls to the figures, Ctrl+L
// focuses the ask box.
bool keyboard_only_task(const VirtualServer& server, const std::string& import, const std::string& folder,
                        const Theme& theme, const Visit& /*visit*/) {
  const Window window = server.find_window("ombrix-control-systems");
  pointer_aside(server);
  server.ctrl_tap(window, XK_k);
  server.type(window, "pade");
  if (!open_highlighted_result(server, window, theme, "pade")) return false;
  for (const char* value : {"3", "2"}) {
    server.tap(window, XK_Tab);
    server.ctrl_tap(window, XK_a);
    server.type(window, value);
  }
  server.tap(window, XK_Tab);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::string shot = folder + "/keyboard_compute_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  std::printf("screenshot %s: Tab has moved on to Compute\n", shot.c_str());
  server.tap(window, XK_Return);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  server.ctrl_tap(window, XK_Home);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const Shot by_keys = server.grab();
  const int button = inspect(by_keys, theme).button_row;
  // The answer card's heading and its two value rows; the time it took, below, differs per run.
  const int answer_top = button + 45;
  const int answer_bottom = answer_top + 200;

  server.click(kResetX, button + kButtonMiddle);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  pointer_aside(server);
  server.ctrl_tap(window, XK_Home);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const Shot example = server.grab();
  server.click(kFirstBoxX, button - kBoxAboveButton);
  server.ctrl_tap(window, XK_a);
  server.type(window, "3");
  server.click(kSecondBoxX, button - kBoxAboveButton);
  server.ctrl_tap(window, XK_a);
  server.type(window, "2");
  server.click(kComputeX, button + kButtonMiddle);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  pointer_aside(server);
  server.ctrl_tap(window, XK_Home);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const Shot by_mouse = server.grab();
  const int unlike_mouse = page_pixels_differing(by_keys, by_mouse, answer_top, answer_bottom);
  const int unlike_example = page_pixels_differing(by_keys, example, answer_top, answer_bottom);
  std::printf("keyboard task: its answer differs in %d pixels from the mouse's, in %d from the example's\n",
              unlike_mouse, unlike_example);
  bool ok = button >= 0 && unlike_mouse < 30 && unlike_example >= 500;
  if (!ok) std::printf("FAIL: the keyboard alone did not compute the edited inputs\n");

  server.ctrl_tap(window, XK_End);
  FigureFindings figures;
  const bool scrolled = wait_until(10000, [&] {
    figures = inspect_figures(server.grab());
    return figures_shown(figures);
  });
  shot = folder + "/keyboard_end_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  std::printf("screenshot %s: %s\n", shot.c_str(), describe(figures).c_str());
  if (!scrolled) std::printf("FAIL: Ctrl+End did not scroll to the figures\n");

  server.ctrl_tap(window, XK_l);
  server.type(window, "xyzzy plugh");
  server.tap(window, XK_Return);
  const bool asked =
      wait_until(20000, [&] { return failure_text_pixels(server.grab(), theme) >= kNoticeTextPixels; });
  if (!asked) std::printf("FAIL: Ctrl+L did not take the typing to the ask box\n");
  return ok && scrolled && asked;
}

// Compute on a page opened by a question, whose reading card stands above the form: the page
// scrolls so that the answer card ends on screen (only its heading showed at the bottom edge).
bool answer_in_view_after_compute(const VirtualServer& server, const std::string& import,
                                  const std::string& folder, const Theme& theme, const Visit& /*visit*/) {
  constexpr int kCardMarginX = 1270;
  const int button = compute_button_row(server, theme);
  server.click(kComputeX, button + kButtonMiddle);
  pointer_aside(server);
  int row = -1;
  const bool in_view = wait_until(10000, [&] {
    const Shot screen = server.grab();
    row = inspect(screen, theme).button_row;
    return answer_card_ends_in_view(screen, theme, row, kCardMarginX);
  });
  const std::string shot = folder + "/answer_in_view_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  std::printf("screenshot %s: Compute's row from y %d to %d; the answer card %s on screen\n", shot.c_str(),
              button, row, in_view ? "ends" : "does NOT end");
  return in_view;
}

// A question that lacks an input, sent with Enter, and the value for that input typed ahead with
// its Enter in the same batch, before the reply: the page the reply opens must take the value in
// the box it gives the focus and compute (the keys went to no box while the question was read).
bool value_typed_ahead_of_the_reply(const VirtualServer& server, const std::string& import,
                                    const std::string& folder, const Theme& theme, const Visit& /*visit*/) {
  const Window window = server.find_window("ombrix-control-systems");
  server.click(250, kAskBoxY);
  server.ctrl_tap(window, XK_a);
  server.type(window, "peak time with zeta = 0.6");
  server.type_ahead([&] {
    server.tap(window, XK_Return);
    server.type(window, "4.25");
    server.tap(window, XK_Return);
  });
  pointer_aside(server);
  Findings found;
  const bool computed = wait_until(10000, [&] {
    found = inspect(server.grab(), theme);
    return page_with_answer(found) && found.good_pixels > found.bad_pixels;
  });
  const std::string shot = folder + "/typed_ahead_answer_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  std::printf("screenshot %s: %s\n", shot.c_str(), describe(found).c_str());
  if (!computed) std::printf("FAIL: the value typed ahead of the reply did not reach its box\n");
  return computed;
}

// A key the test presses: a symbol, with Shift or Ctrl held.
struct Key {
  KeySym symbol;
  unsigned modifiers = 0;
};

constexpr Key kTab{XK_Tab};
constexpr Key kBackTab{XK_Tab, ShiftMask};
constexpr Key kEnter{XK_Return};

void press(const VirtualServer& server, Window window, const std::vector<Key>& keys) {
  for (const Key& key : keys) {
    if ((key.modifiers & ControlMask) != 0) {
      server.ctrl_tap(window, key.symbol);
    } else if ((key.modifiers & ShiftMask) != 0) {
      server.shift_tap(window, key.symbol);
    } else {
      server.tap(window, key.symbol);
    }
  }
}

// Rows of an answer card from its headline down: the headline and the first output rows (the
// time it took, lower down, differs per run).
constexpr int kAnswerRows = 130;

// Pixels that differ between the answer cards of two screens, each from its headline (the page
// may stand scrolled differently); -1 when a screen shows no answer card.
int answers_differing(const Shot& a, const Shot& b, const Theme& theme, int width) {
  const int top_a = answer_headline_row(a, theme);
  const int top_b = answer_headline_row(b, theme);
  if (top_a < 0 || top_b < 0 || top_a + kAnswerRows > a.height || top_b + kAnswerRows > b.height) return -1;
  int count = 0;
  for (int dy = -4; dy < kAnswerRows; ++dy) {
    for (int x = kCentralMarginX; x < width - 30; ++x)
      count += near(a.at(x, top_a + dy), b.at(x, top_b + dy)) ? 0 : 1;
  }
  return count;
}

// Fewer differing pixels than this: the answer cards show the same answer.
constexpr int kSameAnswer = 30;

// The screen once the keys just sent have brought an answer other than the one on `before`, held
// still, or after 10 s without one. A loaded program may still be taking the keys in, a frame
// each, when the screen first holds still for a moment.
Shot screen_with_new_answer(const VirtualServer& server, const Shot& before, const Theme& theme, int width) {
  wait_until(10000, [&] { return answers_differing(before, server.grab(), theme, width) >= kSameAnswer; });
  return still_screen(server);
}

// A drop-down chosen and computed by keys alone: from the page as it opened, the keys that reach
// the drop-down, choose another entry and compute (sent in one burst, as from a quick typist),
// then the keys that come back to it, choose the worked example's entry again and compute (at a
// human pace).
struct ChoiceByKeys {
  const char* key;  // the capability; typed into the search box to open it, unless it is on show
  std::vector<Key> away;
  std::vector<Key> back;
};

// The answer chosen away (solved or refused) must differ from the worked example's, and the one
// chosen back equal it.
// Each answer is computed by the keys and brought into view; the example's by Ctrl+Enter.
bool choice_by_keys(const VirtualServer& server, const std::string& import, const std::string& folder,
                    const Theme& theme, const Visit& visit, const ChoiceByKeys& task) {
  const Window window = server.find_window("ombrix-control-systems");
  pointer_aside(server);
  if (std::string_view(task.key) != visit.capability) {
    server.type_ahead([&] {
      server.ctrl_tap(window, XK_k);
      server.type(window, task.key);
    });
    if (wait_for_highlight(server, theme, -1) < 0) {
      std::printf("FAIL: no search result for \"%s\"\n", task.key);
      return false;
    }
    server.tap(window, XK_Return);
  }
  server.ctrl_tap(window, XK_Return);
  const Shot example = still_screen(server);
  server.type_ahead([&] { press(server, window, task.away); });
  const Shot chosen = screen_with_new_answer(server, example, theme, visit.width);
  const std::string shot = folder + "/choice_" + task.key + "_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  press(server, window, task.back);
  const Shot again = screen_with_new_answer(server, chosen, theme, visit.width);
  const int away = answers_differing(example, chosen, theme, visit.width);
  const int back = answers_differing(example, again, theme, visit.width);
  std::printf(
      "screenshot %s: the answer chosen by keys differs in %d pixels from the example's, "
      "chosen back in %d\n",
      shot.c_str(), away, back);
  const bool ok = away >= 100 && back >= 0 && back < kSameAnswer;
  if (!ok) std::printf("FAIL: the drop-down of %s was not chosen and computed by keys\n", task.key);
  return ok;
}

// Ctrl+K, "lqr", Ctrl+K, "zoh" in one burst leaves the search box with "zoh", which finds
// results ("lqrzoh" finds nothing); Ctrl+L, "abc", Ctrl+L, "xyz" at a human pace leaves the ask
// box as "xyz" typed over its selected text does.
bool shortcut_twice_selects_its_box(const VirtualServer& server, const std::string& import,
                                    const std::string& folder, const Theme& theme) {
  constexpr int kAskBoxLeft = 110;
  constexpr int kAskBoxRight = 600;
  const Window window = server.find_window("ombrix-control-systems");
  server.type_ahead([&] {
    for (const char* typed : {"lqr", "zoh"}) {
      server.ctrl_tap(window, XK_k);
      server.type(window, typed);
    }
  });
  // Once every key has acted: the highlight of the results for "lqr" may show on the way.
  const bool found = highlight_row(still_screen(server), theme) >= 0;
  if (!saved_shot(server, import, folder + "/ctrl_k_twice_" + theme.name + ".png")) return false;
  server.tap(window, XK_Escape);
  for (const char* typed : {"abc", "xyz"}) {
    server.ctrl_tap(window, XK_l);
    server.type(window, typed);
  }
  const Shot twice = still_screen(server);
  server.ctrl_tap(window, XK_a);
  server.type(window, "xyz");
  const int differing = differing_pixels(twice, still_screen(server), kAskBoxLeft, 8, kAskBoxRight, 38);
  server.ctrl_tap(window, XK_a);
  server.tap(window, XK_BackSpace);
  std::printf("Ctrl+K twice: %s; Ctrl+L twice: %d pixels of the ask box differ from \"xyz\" typed over it\n",
              found ? "results for \"zoh\"" : "NO results", differing);
  if (!found || differing >= 30) std::printf("FAIL: Ctrl+K or Ctrl+L did not select the box being edited\n");
  return found && differing < 30;
}

// The top of the page on show: its overline, title and formula.
Shot page_top(const VirtualServer& server) {
  pointer_aside(server);
  return still_screen(server);
}

// The highlight left on the third hit of "lqr" (its page opened), a click on the page, then
// Ctrl+K, "lqr", Down and Enter in one burst: the new query starts on the first hit, so the page
// opened is the second hit's, as typing slowly opens it, not the fourth's.
bool retyped_query_opens_the_second_hit(const VirtualServer& server, const std::string& import,
                                        const std::string& folder, const Theme& theme, const Visit& visit) {
  constexpr int kTitleTop = 60;
  constexpr int kTitleBottom = 230;
  const Window window = server.find_window("ombrix-control-systems");
  const auto differing = [&](const Shot& a, const Shot& b) {
    return differing_pixels(a, b, kCentralMarginX, kTitleTop, visit.width - 30, kTitleBottom);
  };
  server.ctrl_tap(window, XK_k);
  server.type(window, "lqr");
  wait_for_highlight(server, theme, -1);
  server.tap(window, XK_Down);
  server.tap(window, XK_Return);
  const Shot second = page_top(server);
  server.ctrl_tap(window, XK_k);
  server.tap(window, XK_Down);
  server.tap(window, XK_Return);
  const Shot third = page_top(server);
  server.click(kCentralMarginX, 400);
  server.type_ahead([&] {
    server.ctrl_tap(window, XK_k);
    server.type(window, "lqr");
    server.tap(window, XK_Down);
    server.tap(window, XK_Return);
  });
  const Shot again = page_top(server);
  const std::string shot = folder + "/retyped_query_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  const int unlike_third = differing(second, third);
  const int unlike_second = differing(second, again);
  std::printf(
      "screenshot %s: the third hit's page differs in %d pixels from the second's, the page the "
      "burst opened in %d\n",
      shot.c_str(), unlike_third, unlike_second);
  const bool ok = unlike_third >= 500 && unlike_second < 30;
  if (!ok) std::printf("FAIL: Down and Enter after a burst retype did not open the second hit\n");
  return ok;
}

// At full width: three tuning rules' controllers chosen by keys (Tab to it, Up; Shift+Tab to it,
// a letter; Tab to it, its list opened by Space), then a query retyped in a burst.
bool keys_choose_at_full_width(const VirtualServer& server, const std::string& import,
                               const std::string& folder, const Theme& theme, const Visit& visit) {
  const Key up{XK_Up};
  const Key down{XK_Down};
  const Key space{XK_space};
  const Key p{XK_p};
  const ChoiceByKeys tasks[] = {
      {"ctrl_zn_ultimate", {kTab, kTab, kTab, up, kTab, kEnter}, {kBackTab, p, kTab, kEnter}},
      {"ctrl_zn_reaction",
       {kBackTab, kBackTab, p, kTab, kEnter},
       {kBackTab, space, down, down, kEnter, kTab, kEnter}},
      {"ctrl_cohen_coon",
       {kTab, kTab, kTab, kTab, space, up, space, kTab, kEnter},
       {kBackTab, down, kTab, kEnter}},
  };
  bool ok = true;
  for (const ChoiceByKeys& task : tasks)
    ok = choice_by_keys(server, import, folder, theme, visit, task) && ok;
  return retyped_query_opens_the_second_hit(server, import, folder, theme, visit) && ok;
}

// At 760 wide: the input of the error constants (amid the boxes), the sign of a feedback
// connection (optional: its default is an entry) and the controller of a tuning from the plant
// chosen by keys; Ctrl+K and Ctrl+L twice in a row; and the complex poles of a transfer function,
// each shown whole (screenshot).
bool keys_choose_at_760(const VirtualServer& server, const std::string& import, const std::string& folder,
                        const Theme& theme, const Visit& visit) {
  const Key up{XK_Up};
  const Key down{XK_Down};
  const ChoiceByKeys tasks[] = {
      {"ctrl_error_constants",
       {kBackTab, kBackTab, kBackTab, Key{XK_r}, kTab, kTab, kEnter},
       {kBackTab, kBackTab, Key{XK_s}, Key{XK_Return, ControlMask}}},
      {"ctrl_feedback_connection",
       {kBackTab, kBackTab, Key{XK_p}, kTab, kEnter},
       {kBackTab, up, kTab, kEnter}},
      {"ctrl_zn_from_plant",
       {kTab, kTab, kTab, up, kTab, kEnter},
       {kBackTab, kEnter, down, kEnter, kTab, kEnter}},
  };
  bool ok = true;
  for (const ChoiceByKeys& task : tasks)
    ok = choice_by_keys(server, import, folder, theme, visit, task) && ok;
  ok = shortcut_twice_selects_its_box(server, import, folder, theme) && ok;
  const Window window = server.find_window("ombrix-control-systems");
  server.type_ahead([&] {
    server.ctrl_tap(window, XK_l);
    server.type(window, "poles and zeros: num = [1, 5], den = [1, 1, 1, 0.5]");
    server.tap(window, XK_Return);
  });
  still_screen(server);
  server.ctrl_tap(window, XK_Return);  // computed again, its answer brought into view
  pointer_aside(server);
  still_screen(server);
  const std::string shot = folder + "/complex_poles_760_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  std::printf("screenshot %s: complex poles at 760 pixels\n", shot.c_str());
  return ok;
}

constexpr int kSmallestWidth = 760;
constexpr int kSmallestHeight = 520;

// Where the keyboard focus must show at the smallest window.
enum class Focus { DropDown, Compute, ComputedAnswer, OpenList };

struct FocusStep {
  std::vector<Key> keys;
  Focus expected;
  const char* shot;
};

// A ring's two long edges, in the accent, around a widget `height` points tall: apart by more than
// the widget (a button in the accent fill alone spans less) and by no more than its gap of 3 and
// its line of 2 on either side.
bool ring_around(const Shot& screen, const Theme& theme, int run, int height, int bottom) {
  const RowSpan ring = rows_with_run(screen, theme.accent, run, bottom);
  const int apart = ring.last - ring.first;
  return ring.first >= 0 && apart > height && apart <= height + 10;
}

// The focus as the screen shows it: a drop-down's ring spans the drop-down (over 300 pixels at 760
// wide), Compute's its button (110 points); both above the answer's headline, if there is one (a
// figure's curve below it may draw in the accent). Open, the list shows its highlighted entry.
bool focus_seen(const Shot& screen, const Theme& theme, Focus expected) {
  constexpr int kDropDownRun = 200;
  constexpr int kComputeRun = 90;  // the ring's straight edge, between its rounded corners
  const int headline = answer_headline_row(screen, theme);
  const int bottom = headline >= 0 ? headline : screen.height;
  switch (expected) {
    case Focus::DropDown: return ring_around(screen, theme, kDropDownRun, 26, bottom);
    case Focus::Compute: return ring_around(screen, theme, kComputeRun, 30, bottom);
    case Focus::ComputedAnswer: return headline >= 0 && ring_around(screen, theme, kComputeRun, 30, bottom);
    case Focus::OpenList: return rows_with_run(screen, theme.chosen, kDropDownRun, screen.height).first >= 0;
  }
  return false;
}

bool focus_steps_seen(const VirtualServer& server, const std::string& import, const std::string& folder,
                      const Theme& theme, const std::vector<FocusStep>& steps) {
  const Window window = server.find_window("ombrix-control-systems");
  bool ok = true;
  for (const FocusStep& step : steps) {
    press(server, window, step.keys);
    const bool seen = wait_until(10000, [&] { return focus_seen(server.grab(), theme, step.expected); });
    const std::string shot = folder + "/" + step.shot + "_" + theme.name + ".png";
    if (!saved_shot(server, import, shot)) return false;
    std::printf("screenshot %s: the keyboard focus %s\n", shot.c_str(), seen ? "in view" : "NOT in view");
    if (!seen)
      std::printf("FAIL: the keyboard focus is out of view at %dx%d\n", kSmallestWidth, kSmallestHeight);
    ok = seen && ok;
  }
  return ok;
}

// The capability `key` opened from the search box.
bool open_by_search(const VirtualServer& server, Window window, const Theme& theme, const char* key) {
  server.type_ahead([&] {
    server.ctrl_tap(window, XK_k);
    server.type(window, key);
  });
  return open_highlighted_result(server, window, theme, key);
}

// At the smallest window a question that lacks theta opens the Cohen-Coon page with the keyboard
// focus in theta's box, far below the question's reading: the page scrolls to show the box, and
// 0.45 typed next shows in view as one line. Enter there computes (solved: theta took 0.45), and
// the answer card, taller than the view, comes into view below the box, 0.45 still on screen.
bool question_focus_in_view_at_smallest(const VirtualServer& server, const std::string& import,
                                        const std::string& folder, const Theme& theme) {
  const Window window = server.find_window("ombrix-control-systems");
  const Shot opened = asked(server, window, "Cohen-Coon PI for K = 1.2, tau = 6");
  const std::vector<Point> ink =
      typed_in_view(server, window, theme, opened, "0.45", kSmallestWidth, kSmallestHeight);
  std::string shot = folder + "/question_focus_760x520_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  const RowSpan typed = ink_rows(ink);
  std::printf("screenshot %s: 0.45 typed shows in %zu pixels, rows %d to %d\n", shot.c_str(), ink.size(),
              typed.first, typed.last);
  const bool shown = one_line(ink);
  if (!shown) std::printf("FAIL: the box the question's page focuses is out of view\n");
  server.tap(window, XK_Return);
  Findings found;
  const bool solved = wait_until(20000, [&] {
    found = inspect(server.grab(), theme);
    return found.good_pixels >= kNoticeTextPixels;
  });
  const RowSpan kept = ink_shown(still_screen(server), ink, theme, kSmallestHeight);
  shot = folder + "/question_enter_760x520_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  std::printf("screenshot %s: %s; 0.45 on screen at rows %d to %d\n", shot.c_str(), describe(found).c_str(),
              kept.first, kept.last);
  if (!solved) std::printf("FAIL: Enter in theta's box did not compute 0.45\n");
  if (kept.first < 0)
    std::printf("FAIL: the answer brought into view pushed the box it was entered from out\n");
  return shown && solved && kept.first >= 0;
}

// At the smallest window, 760 by 520, the keyboard focus is on screen wherever Tab puts it: on the
// Cohen-Coon page, Tab four times reaches the controller's drop-down below the view, "p" chooses P,
// Tab reaches Compute and Enter computes, its ring in view above the answer; on the error constants'
// page, Shift+Tab reaches Compute, twice more the test input's drop-down, and Space opens its list
// on screen. Then a question's page and an answer entered from a box keep the box in view.
bool focus_in_view_at_smallest(const VirtualServer& server, const std::string& import,
                               const std::string& folder, const Theme& theme, const Visit& /*visit*/) {
  const Window window = server.find_window("ombrix-control-systems");
  if (!resized(server, window, kSmallestWidth, kSmallestHeight)) return false;
  pointer_aside(server);
  if (!open_by_search(server, window, theme, "ctrl_cohen_coon")) return false;
  bool ok = focus_steps_seen(server, import, folder, theme,
                             {{{kTab, kTab, kTab, kTab}, Focus::DropDown, "focus_choice_760x520"},
                              {{Key{XK_p}, kTab}, Focus::Compute, "focus_compute_760x520"},
                              {{kEnter}, Focus::ComputedAnswer, "focus_answer_760x520"}});
  if (!open_by_search(server, window, theme, "ctrl_error_constants")) return false;
  ok = focus_steps_seen(server, import, folder, theme,
                        {{{kBackTab}, Focus::Compute, "focus_compute_errors_760x520"},
                         {{kBackTab, kBackTab}, Focus::DropDown, "focus_choice_errors_760x520"},
                         {{Key{XK_space}}, Focus::OpenList, "focus_list_760x520"}}) &&
       ok;
  server.tap(window, XK_Escape);
  return question_focus_in_view_at_smallest(server, import, folder, theme) && ok;
}

// What the clipboard holds when the window copied nothing.
constexpr const char* kNothingCopied = "(nothing copied)";

// The text of the box being edited, read back: Ctrl+A and Ctrl+C copy it (its whole text stays
// selected); kNothingCopied when no box is being edited.
std::string edited_text(const VirtualServer& server, Window window, Clipboard& clipboard) {
  clipboard.copy(kNothingCopied);
  server.ctrl_tap(window, XK_a);
  server.ctrl_tap(window, XK_c);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return clipboard_text(server.name()).value_or("(no clipboard owner)");
}

// The window made `width` by `height`, larger or smaller than it stood, and drawn at that size:
// the server's black background beside or below it, the page's background inside its corner.
bool laid_out_at(const VirtualServer& server, Window window, const Theme& theme, int width, int height) {
  XResizeWindow(server.display(), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(server.display());
  const auto is = [&](int x, int y, Rgb colour) {
    const std::optional<Rgb> pixel = server.pixel(x, y);
    return pixel && pixel->r == colour.r && pixel->g == colour.g && pixel->b == colour.b;
  };
  const bool done = wait_until(10000, [&] {
    return (width == kScreenWidth || is(width + 5, height / 2, Rgb{0, 0, 0})) &&
           (height == kScreenHeight || is(width / 2, height + 5, Rgb{0, 0, 0})) &&
           is(kCentralMarginX, height - 15, theme.background);
  });
  if (!done) std::printf("FAIL: the window was not made %dx%d\n", width, height);
  return done;
}

// On the Lyapunov page at full width, Q (the right-hand box) is clicked and End pressed; then the
// window is resized to every size of a tiling window manager, a snap or a maximise, to one column
// and back to two, and after each resize "W" and a digit are typed. Each pair must show in view
// (the box keeps the focus and is brought into view wherever the new layout puts it), and Q read
// back at the end must be its text with every pair appended, in order.
bool focus_kept_through_resizes(const VirtualServer& server, const std::string& import,
                                const std::string& folder, const Theme& theme, const Visit& /*visit*/) {
  struct Size {
    int width, height;
  };
  constexpr Size kSizes[] = {{760, 520}, {1320, 860}, {1000, 760}, {1200, 860}, {900, 700},
                             {760, 860}, {1000, 520}, {1320, 600}, {1320, 860}};
  const Window window = server.find_window("ombrix-control-systems");
  Clipboard clipboard(server.name());
  const int button = compute_button_row(server, theme);
  server.click(kSecondBoxX, button - kBoxAboveButton);
  const std::string original = edited_text(server, window, clipboard);
  server.tap(window, XK_End);
  pointer_aside(server);
  std::string expected = original;
  bool ok = original != kNothingCopied;
  for (std::size_t i = 0; i < std::size(kSizes); ++i) {
    const Size size = kSizes[i];
    if (!laid_out_at(server, window, theme, size.width, size.height)) return false;
    const Shot before = still_screen(server);
    const std::string typed = "W" + std::to_string(i);
    const std::vector<Point> ink =
        typed_in_view(server, window, theme, before, typed, size.width, size.height);
    expected += typed;
    const RowSpan rows = ink_rows(ink);
    std::printf("%dx%d: \"%s\" typed in Q shows in %zu pixels, rows %d to %d\n", size.width, size.height,
                typed.c_str(), ink.size(), rows.first, rows.last);
    if (!one_line(ink)) {
      std::printf("FAIL: after the resize to %dx%d, what was typed in Q is not in view\n", size.width,
                  size.height);
      ok = false;
    }
    if (size.width == 760 && size.height == 520 &&
        !saved_shot(server, import, folder + "/resize_focus_760x520_" + theme.name + ".png")) {
      return false;
    }
  }
  const std::string read_back = edited_text(server, window, clipboard);
  std::printf("Q read back after the resizes: \"%s\" (expected \"%s\")\n", read_back.c_str(),
              expected.c_str());
  if (read_back != expected) std::printf("FAIL: typing after a resize did not land where Q's caret was\n");
  return ok && read_back == expected;
}

// On the Bode point page (num, den, w, Compute): key pairs sent in one burst and stamped with one
// time, as xdotool key --delay 0 sends them, each from a box the mouse put the focus in, followed
// in the same burst by End and a letter. The box the pair ends on, read back, must hold its text
// with that letter: Shift+Tab Tab and Tab Shift+Tab from w end on w, Tab Tab from num on w,
// Shift+Tab Shift+Tab from w on num, Shift+Tab Tab from num (round by Compute) on num.
bool key_pairs_in_one_burst(const VirtualServer& server, const std::string& import, const std::string& folder,
                            const Theme& theme, const Visit& /*visit*/) {
  enum Box { kNum, kDen, kW };
  struct Pair {
    const char* name;
    Box from;
    Key first, second;
    Box to;
  };
  const Pair kPairs[] = {{"Shift+Tab Tab", kW, kBackTab, kTab, kW},
                         {"Tab Shift+Tab", kW, kTab, kBackTab, kW},
                         {"Tab Tab", kNum, kTab, kTab, kW},
                         {"Shift+Tab Shift+Tab", kW, kBackTab, kBackTab, kNum},
                         {"Shift+Tab Tab", kNum, kBackTab, kTab, kNum}};
  constexpr int kRowPitch = 64;
  const Window window = server.find_window("ombrix-control-systems");
  Clipboard clipboard(server.name());
  const int button = compute_button_row(server, theme);
  const int second_row = button - kBoxAboveButton;
  const std::array<std::pair<int, int>, 3> places = {{{kFirstBoxX, second_row - kRowPitch},
                                                      {kSecondBoxX, second_row - kRowPitch},
                                                      {kFirstBoxX, second_row}}};
  std::array<std::string, 3> texts;
  for (std::size_t box = 0; box < places.size(); ++box) {
    server.click(places[box].first, places[box].second);
    texts[box] = edited_text(server, window, clipboard);
  }
  bool ok = true;
  char letter = 'a';
  for (const Pair& pair : kPairs) {
    server.click(places[pair.from].first, places[pair.from].second);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    server.same_time([&] {
      press(server, window, {pair.first, pair.second, Key{XK_End}});
      server.type(window, std::string(1, letter));
    });
    pointer_aside(server);
    still_screen(server);
    texts[pair.to] += letter;
    const std::string read_back = edited_text(server, window, clipboard);
    std::printf("%s in one burst from box %d: the box edited holds \"%s\" (expected \"%s\")\n", pair.name,
                pair.from, read_back.c_str(), texts[pair.to].c_str());
    if (read_back != texts[pair.to]) {
      std::printf("FAIL: %s sent in one burst lost a key\n", pair.name);
      ok = false;
    }
    ++letter;
  }
  const std::string shot = folder + "/key_pairs_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  std::printf("screenshot %s: the boxes after the key pairs\n", shot.c_str());
  return ok;
}

// On the Padé page, "3.3" typed over theta and Escape in one burst, and "5" typed over n and Escape
// at a human pace: Escape ends the editing (the letter typed next reaches no box) and keeps what
// was typed, read back from each box.
bool escape_keeps_the_edit(const VirtualServer& server, const std::string& import, const std::string& folder,
                           const Theme& theme, const Visit& /*visit*/) {
  const Window window = server.find_window("ombrix-control-systems");
  Clipboard clipboard(server.name());
  const int button = compute_button_row(server, theme);
  const int box_y = button - kBoxAboveButton;
  struct Edit {
    int x;
    const char* typed;
    bool burst;
  };
  const Edit kEdits[] = {{kFirstBoxX, "3.3", true}, {kSecondBoxX, "5", false}};
  bool ok = true;
  for (const Edit& edit : kEdits) {
    server.click(edit.x, box_y);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto keys = [&] {
      server.ctrl_tap(window, XK_a);
      server.type(window, edit.typed);
      server.tap(window, XK_Escape);
    };
    if (edit.burst) {
      server.same_time(keys);
    } else {
      keys();
    }
    const std::string after_escape = edited_text(server, window, clipboard);
    server.click(edit.x, box_y);
    const std::string read_back = edited_text(server, window, clipboard);
    std::printf("\"%s\" and Escape%s: then %s; the box reads back \"%s\"\n", edit.typed,
                edit.burst ? " in one burst" : "",
                after_escape == kNothingCopied ? "no box edited" : "a box edited", read_back.c_str());
    if (after_escape != kNothingCopied || read_back != edit.typed) {
      std::printf("FAIL: Escape did not leave the box with \"%s\" kept\n", edit.typed);
      ok = false;
    }
    server.tap(window, XK_Escape);
  }
  pointer_aside(server);
  const std::string shot = folder + "/escape_kept_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  std::printf("screenshot %s: theta and n as typed before Escape\n", shot.c_str());
  return ok;
}

// The side panel's highlight is the page shown: "lyapunov" searched and its first hit opened
// highlights that hit; a question that opens the peak-time page (no hit of "lyapunov") leaves no
// row highlighted; one that opens the discrete Lyapunov page highlights that page's row, lower down.
bool panel_highlights_the_page_shown(const VirtualServer& server, const std::string& import,
                                     const std::string& folder, const Theme& theme, const Visit& /*visit*/) {
  const Window window = server.find_window("ombrix-control-systems");
  pointer_aside(server);
  if (!open_by_search(server, window, theme, "lyapunov")) return false;
  const int opened = highlight_row(still_screen(server), theme);
  asked(server, window, "peak time: zeta = 0.6, wn = 5");
  const int other = highlight_row(still_screen(server), theme);
  std::string shot = folder + "/panel_other_page_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  asked(server, window, "discrete Lyapunov equation: A = [[0.5, 0], [0, 0.5]], Q = [[3, 0], [0, 3]]");
  const int hit = highlight_row(still_screen(server), theme);
  std::printf(
      "screenshot %s: the highlight at row %d with the first hit open, at %d with the peak-time page, at %d "
      "with the discrete Lyapunov page\n",
      shot.c_str(), opened, other, hit);
  shot = folder + "/panel_hit_page_" + theme.name + ".png";
  if (!saved_shot(server, import, shot)) return false;
  const bool ok = opened >= 0 && other < 0 && hit > opened;
  if (!ok) std::printf("FAIL: the side panel's highlight is not the page shown\n");
  return ok;
}

// The screenshot taken into `path` shows the page with its answer card (and its typeset formula).
bool check_shot(const VirtualServer& server, const std::string& import, const std::string& path,
                const Theme& theme, const Visit& visit) {
  const std::optional<Shot> screen = screenshot(server, import, path);
  if (!screen) {
    std::printf("FAIL: no screenshot at %s\n", path.c_str());
    return false;
  }
  const Findings found = inspect(*screen, theme);
  std::printf("screenshot %s: %s\n", path.c_str(), describe(found).c_str());
  if (!page_with_answer(found)) {
    std::printf("FAIL: the screenshot does not show the page with its answer card\n");
    return false;
  }
  if (!visit.formula) return true;
  const FormulaFindings formula = inspect_formula(*screen, theme, found.button_row, visit.width);
  std::printf("formula: %s\n", describe(formula).c_str());
  if (!formula_drawn(formula)) {
    std::printf("FAIL: the formula is not typeset with its drawn brackets\n");
    return false;
  }
  return true;
}

// One start of the program in a theme; true when every check held.
bool run_in_theme(const VirtualServer& server, const std::string& program, const std::string& import,
                  const std::string& folder, const Theme& theme, const std::vector<std::string>& theme_args,
                  const Visit& visit) {
  std::printf("-- %s%s, %s theme, %d pixels wide\n", visit.search != nullptr ? "search to " : "",
              visit.capability != nullptr ? visit.capability : "an unread question", theme.name, visit.width);
  std::vector<std::string> args = {program};
  if (visit.ask != nullptr) {
    args.insert(args.end(), {"--ask", visit.ask});
  } else if (visit.search == nullptr) {
    args.insert(args.end(), {"--open", std::string("control_systems/") + visit.capability});
  }
  args.insert(args.end(), theme_args.begin(), theme_args.end());
  const Clock::time_point start = Clock::now();
  const pid_t pid = spawn(args, {"DISPLAY=" + server.name()});
  if (pid <= 0) {
    std::printf("FAIL: the program could not be started\n");
    return false;
  }
  bool ok = true;
  const bool drawn = wait_until(20000, [&] {
    std::optional<Rgb> pixel = server.pixel(kCentralMarginX, kBottomY);
    return pixel && pixel->r == theme.background.r && pixel->g == theme.background.g &&
           pixel->b == theme.background.b;
  });
  if (drawn) {
    std::printf("start-up to the first drawn frame: %.0f ms\n", ms_since(start));
  } else {
    std::printf("FAIL: no frame in the %s background within 20 s\n", theme.name);
    ok = false;
  }
  if (ok && visit.width < kScreenWidth) {
    ok = resized(server, server.find_window("ombrix-control-systems"), visit.width, kScreenHeight);
  }
  if (ok && visit.search != nullptr) ok = search_and_open(server, import, folder, theme, visit);
  const bool notice = visit.capability == nullptr;
  if (ok && notice) ok = notice_shown(server, import, folder, theme, visit);
  Findings live;
  const bool answered = ok && !notice && wait_until(60000, [&] {
                          live = inspect(server.grab(), theme);
                          return page_with_answer(live);
                        });
  if (answered) {
    std::printf("page and answer card drawn after: %.0f ms\n", ms_since(start));
  } else if (ok && !notice) {
    std::printf("FAIL: no answer card within 60 s: %s\n", describe(live).c_str());
    ok = false;
  }
  if (ok && !notice) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string shot = folder + "/" + visit.shot + "_" + theme.name + ".png";
    ok = check_shot(server, import, shot, theme, visit);
  }
  if (ok && visit.figures) ok = figures_at_the_end(server, import, folder, theme);
  if (ok && visit.after != nullptr) ok = visit.after(server, import, folder, theme, visit);
  const Window window = server.find_window("ombrix-control-systems");
  if (window == 0) {
    std::printf("FAIL: no window of class ombrix-control-systems\n");
    stop(pid);
    return false;
  }
  const Clock::time_point closing = Clock::now();
  server.ask_to_close(window);
  std::optional<int> code = wait_exit(pid, 5000);
  if (!code) {
    std::printf("FAIL: the program still runs 5 s after its window was closed\n");
    stop(pid);
    return false;
  }
  std::printf("window closed, program ended after %.0f ms with exit code %d\n", ms_since(closing), *code);
  return ok && *code == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_test <program> <folder for the screenshots>\n");
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  XInitThreads();  // the clipboard serves the window on a thread and a display connection of its own
  const std::optional<std::string> xvfb = find_in_path("Xvfb");
  if (!xvfb) {
    std::printf("window test skipped: Xvfb is not installed (scripts/setup installs it)\n");
    return 77;
  }
  const std::optional<std::string> import = find_in_path("import");
  if (!import) {
    std::printf("FAIL: ImageMagick's import is not installed (scripts/setup installs it)\n");
    return 1;
  }
  VirtualServer server;
  if (!server.start(*xvfb)) {
    std::printf("FAIL: the virtual X server did not start\n");
    return 1;
  }
  std::printf("virtual X server on display %s\n", server.name().c_str());
  const Visit visits[] = {
      {"ctrl_pade", "window", kScreenWidth, false, true, nullptr, nullptr, idle_window_draws_nothing},
      {"ctrl_observability", "formula", kScreenWidth, true, false, nullptr, nullptr, keyboard_only_task},
      {"ctrl_observability", "formula_760", 760, true, false, nullptr, nullptr, long_title_opened_by_search},
      {"ctrl_stable_gain_range", "search", kScreenWidth, false, false, "routh"},
      {"ctrl_stable_gain_range", "search_760", 760, false, false, "routh"},
      {"ctrl_peak_time", "ask", kScreenWidth, false, false, nullptr, "peak time: zeta = 0.6, wn = 5",
       batched_keys_and_the_reply_in_view},
      // The reader gives the controller as "pi": the drop-down shows its own "PI".
      {"ctrl_zn_ultimate", "ask_choice", kScreenWidth, false, false, nullptr,
       "Ziegler-Nichols ultimate tuning: Ku = 8, Pu = 3, controller = PI"},
      {nullptr, "ask_not_read", kScreenWidth, false, false, nullptr, "xyzzy plugh frobnicate"},
      // The ask box's example question is answered.
      {"ctrl_settling_time", "ask_hint", kScreenWidth, false, false, nullptr,
       "settling time: zeta = 0.5, wn = 4"},
      {"ctrl_pade", "reading", kScreenWidth, false, false, nullptr, nullptr, new_page_shows_its_focused_box},
      // From the home page (no answer card until the reply's page computes).
      {nullptr, "typed_ahead", kScreenWidth, false, false, nullptr, "xyzzy plugh frobnicate",
       value_typed_ahead_of_the_reply},
      {"ctrl_pade", "typing", kScreenWidth, false, false, nullptr, nullptr, typed_characters_and_about},
      {"ctrl_pade", "paste", kScreenWidth, false, false, nullptr, nullptr, pasted_cells_and_lines_stay_apart},
      {"ctrl_routh_hurwitz", "order", kScreenWidth, false, false, nullptr, nullptr, keys_and_clicks_in_order},
      {"ctrl_lqr", "lqr", kScreenWidth, false, false, nullptr, nullptr, typing_after_focus_moves},
      {"ctrl_lead_design", "ask_compute", kScreenWidth, false, false, nullptr,
       "lead compensator design: phi_max_deg = 30, w_m = 1", answer_in_view_after_compute},
      {"ctrl_zn_ultimate", "choices", kScreenWidth, false, false, nullptr, nullptr,
       keys_choose_at_full_width},
      {"ctrl_pade", "choices_760", 760, false, false, nullptr, nullptr, keys_choose_at_760},
      {"ctrl_pade", "focus_760", 760, false, false, nullptr, nullptr, focus_in_view_at_smallest},
      {"ctrl_lyapunov", "resize", kScreenWidth, false, false, nullptr, nullptr, focus_kept_through_resizes},
      {"ctrl_bode_point", "key_pairs", kScreenWidth, false, false, nullptr, nullptr, key_pairs_in_one_burst},
      {"ctrl_pade", "escape", kScreenWidth, false, false, nullptr, nullptr, escape_keeps_the_edit},
      {"ctrl_pade", "panel", kScreenWidth, false, false, nullptr, nullptr, panel_highlights_the_page_shown}};
  bool ok = true;
  for (const Visit& visit : visits) {
    ok = run_in_theme(server, argv[1], *import, argv[2], kLight, {}, visit) && ok;
    ok = run_in_theme(server, argv[1], *import, argv[2], kDark, {"--theme", "dark"}, visit) && ok;
  }
  std::printf("%s\n", ok ? "PASS" : "FAIL");
  return ok ? 0 : 1;
}
