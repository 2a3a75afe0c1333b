// The real window under a virtual X server. First the program opens the capability ctrl_pade
// from its command line and computes it; then, started on its home page, it is driven by key
// events sent to its window: Ctrl+K, «routh», Down and Enter must highlight the first and then
// the second search result and open a capability page with its answer, which must still show
// at the window's minimum width. Screenshots of both themes stay in the folder given. The log
// tells how long start-up took to the first drawn frame. Closing the window must end the
// program promptly with exit code 0.
//
// usage: window_test <program> <folder for the screenshots>
// Exit code 77 (a skipped test) when no virtual X server is installed.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "screen_checks.h"
#include "stb_image.h"

extern char** environ;

namespace {

using namespace window_check;
using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1320;
constexpr int kScreenHeight = 860;
constexpr int kMinWidth = 760;  // the window's minimum width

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

  std::optional<Rgb> pixel(int x, int y) const {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return Rgb{static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
               static_cast<int>(value & 0xFF)};
  }

  // The top-level window whose class is the program's application id.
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

  // A key going down or up in the window, as the keyboard would send it; `state` holds the
  // modifiers held (ControlMask). The program draws a frame per event, so a press and its
  // release are apart in time: the GUI must see the key down in one frame.
  void key(Window window, KeySym symbol, unsigned state, bool down) const {
    XEvent event{};
    event.xkey.type = down ? KeyPress : KeyRelease;
    event.xkey.display = display_;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display_);
    event.xkey.time = ++key_time_;
    event.xkey.same_screen = True;
    event.xkey.state = state;
    event.xkey.keycode = XKeysymToKeycode(display_, symbol);
    XSendEvent(display_, window, True, down ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(display_);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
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

  void type(Window window, const std::string& letters) const {
    for (char letter : letters) tap(window, XStringToKeysym(std::string(1, letter).c_str()));
  }

  void resize(Window window, int width, int height) const {
    XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display_);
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
};

bool wait_until(double timeout_ms, const std::function<bool()>& done) {
  const Clock::time_point start = Clock::now();
  while (ms_since(start) < timeout_ms) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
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

// The program started with `args`, once its first frame shows the theme's background; else
// nothing (and the program is stopped).
std::optional<pid_t> start_program(const VirtualServer& server, const std::vector<std::string>& args,
                                   const Theme& theme) {
  const Clock::time_point start = Clock::now();
  const pid_t pid = spawn(args, {"DISPLAY=" + server.name()});
  if (pid <= 0) {
    std::printf("FAIL: the program could not be started\n");
    return std::nullopt;
  }
  const bool drawn = wait_until(20000, [&] {
    std::optional<Rgb> pixel = server.pixel(kCentralMarginX, kBottomY);
    return pixel && pixel->r == theme.background.r && pixel->g == theme.background.g &&
           pixel->b == theme.background.b;
  });
  if (!drawn) {
    std::printf("FAIL: no frame in the %s background within 20 s\n", theme.name);
    stop(pid);
    return std::nullopt;
  }
  std::printf("start-up to the first drawn frame: %.0f ms\n", ms_since(start));
  return pid;
}

// A screenshot of the whole screen saved as `name` in the folder, through ImageMagick.
std::optional<Shot> screenshot(const VirtualServer& server, const std::string& import, const std::string& path) {
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const pid_t grabber = spawn({import, "-display", server.name(), "-window", "root", path});
  std::optional<int> grabbed = grabber > 0 ? wait_exit(grabber, 20000) : std::nullopt;
  std::optional<Shot> screen = grabbed == 0 ? load_png(path) : std::nullopt;
  if (!screen) std::printf("FAIL: no screenshot at %s\n", path.c_str());
  return screen;
}

// Waits for the page with its answer card; true when it showed within 60 s.
bool wait_for_answer(const VirtualServer& server, const Theme& theme, Clock::time_point start) {
  Findings live;
  if (wait_until(60000, [&] {
        live = inspect(server.grab(), theme);
        return page_with_answer(live);
      })) {
    std::printf("page and answer card drawn after: %.0f ms\n", ms_since(start));
    return true;
  }
  std::printf("FAIL: no answer card within 60 s: %s\n", describe(live).c_str());
  return false;
}

// A screenshot that must show the page with its answer card.
bool answer_screenshot(const VirtualServer& server, const std::string& import, const std::string& path,
                       const Theme& theme) {
  const std::optional<Shot> screen = screenshot(server, import, path);
  if (!screen) return false;
  const Findings found = inspect(*screen, theme);
  std::printf("screenshot %s: %s\n", path.c_str(), describe(found).c_str());
  if (page_with_answer(found)) return true;
  std::printf("FAIL: the screenshot does not show the page with its answer card\n");
  return false;
}

// Closes the window as a window manager would; true when the program then ended with code 0.
bool close_program(const VirtualServer& server, pid_t pid, Window window) {
  const Clock::time_point closing = Clock::now();
  server.ask_to_close(window);
  std::optional<int> code = wait_exit(pid, 5000);
  if (!code) {
    std::printf("FAIL: the program still runs 5 s after its window was closed\n");
    stop(pid);
    return false;
  }
  std::printf("window closed, program ended after %.0f ms with exit code %d\n", ms_since(closing), *code);
  return *code == 0;
}

Window program_window(const VirtualServer& server) {
  Window window = 0;
  wait_until(5000, [&] { return (window = server.find_window("ombrix-control-systems")) != 0; });
  if (window == 0) std::printf("FAIL: no window of class ombrix-control-systems\n");
  return window;
}

// The capability page from the command line, computed; true when every check held.
bool open_from_command_line(const VirtualServer& server, const std::string& program, const std::string& import,
                            const std::string& folder, const Theme& theme, const std::vector<std::string>& theme_args) {
  std::printf("-- %s theme: --open control_systems/ctrl_pade\n", theme.name);
  std::vector<std::string> args = {program, "--open", "control_systems/ctrl_pade"};
  args.insert(args.end(), theme_args.begin(), theme_args.end());
  const Clock::time_point start = Clock::now();
  const std::optional<pid_t> pid = start_program(server, args, theme);
  if (!pid) return false;
  bool ok = wait_for_answer(server, theme, start) &&
            answer_screenshot(server, import, folder + "/window_" + theme.name + ".png", theme);
  const Window window = program_window(server);
  if (window == 0) {
    stop(*pid);
    return false;
  }
  return close_program(server, *pid, window) && ok;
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

// Ctrl+K, «routh», Down and Enter from the home page, then the page at the minimum width.
bool search_and_open(const VirtualServer& server, const std::string& import, const std::string& folder,
                     const Theme& theme, Window window) {
  server.ctrl_tap(window, XK_k);
  server.type(window, "routh");
  const int first = wait_for_highlight(server, theme, -1);
  if (first < 0) {
    std::printf("FAIL: no highlighted search result after Ctrl+K and «routh»\n");
    return false;
  }
  const std::optional<Shot> results = screenshot(server, import, folder + "/search_" + theme.name + ".png");
  server.tap(window, XK_Down);
  const int second = wait_for_highlight(server, theme, first);
  if (!results || second < 0) {
    std::printf("FAIL: Down did not move the highlight below row %d\n", first);
    return false;
  }
  std::printf("search results: first row highlighted at y %d, after Down at y %d\n", first, second);
  const Clock::time_point entered = Clock::now();
  server.tap(window, XK_Return);
  if (!wait_for_answer(server, theme, entered) ||
      !answer_screenshot(server, import, folder + "/search_opened_" + theme.name + ".png", theme))
    return false;

  server.resize(window, kMinWidth, kScreenHeight);
  wait_until(5000, [&] {
    std::optional<Rgb> outside = server.pixel(kMinWidth + 4, kBottomY);
    return outside && outside->r == 0 && outside->g == 0 && outside->b == 0;  // the screen's black
  });
  const std::optional<Shot> narrow = screenshot(server, import, folder + "/narrow_" + theme.name + ".png");
  if (!narrow) return false;
  const Findings found = inspect(*narrow, theme);
  std::printf("screenshot at %d pixels wide: %s\n", kMinWidth, describe(found).c_str());
  if (!found.background || !found.panel || found.button_row < 0) {
    std::printf("FAIL: at %d pixels the side panel, the page or its Compute button is missing\n", kMinWidth);
    return false;
  }
  return true;
}

bool search_from_home(const VirtualServer& server, const std::string& program, const std::string& import,
                      const std::string& folder, const Theme& theme, const std::vector<std::string>& theme_args) {
  std::printf("-- %s theme: search from the home page\n", theme.name);
  std::vector<std::string> args = {program};
  args.insert(args.end(), theme_args.begin(), theme_args.end());
  const std::optional<pid_t> pid = start_program(server, args, theme);
  if (!pid) return false;
  const Window window = program_window(server);
  if (window == 0) {
    stop(*pid);
    return false;
  }
  const bool ok = search_and_open(server, import, folder, theme, window);
  return close_program(server, *pid, window) && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_test <program> <folder for the screenshots>\n");
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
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
  bool ok = true;
  for (const auto& [theme, args] : {std::pair<Theme, std::vector<std::string>>{kLight, {"--theme", "light"}},
                                    std::pair<Theme, std::vector<std::string>>{kDark, {"--theme", "dark"}}}) {
    ok = open_from_command_line(server, argv[1], *import, argv[2], theme, args) && ok;
    ok = search_from_home(server, argv[1], *import, argv[2], theme, args) && ok;
  }
  std::printf("%s\n", ok ? "PASS" : "FAIL");
  return ok ? 0 : 1;
}
