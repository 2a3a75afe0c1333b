#include <cstdio>
#include <string>
#include <vector>

#include "platform/command_line.h"

namespace {

const char* const kDisplayName = "OMBRIX Control Systems";
const char* const kProgramName = "ombrix-control-systems";
const char* const kProgramVersion = "1.2.0";
const char* const kModelId = "control_systems";

}  // namespace

int main(int argc, char** argv) {
  using namespace ob::desktop;
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine line = read_command_line(args);
  switch (line.action) {
    case ConsoleAction::Version:
      std::printf("%s %s (model %s)\n", kDisplayName, kProgramVersion, kModelId);
      return 0;
    case ConsoleAction::Help:
      std::printf("usage: %s [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] | --selftest | --version\n",
                  kProgramName);
      return 0;
    case ConsoleAction::SelfTest:
    case ConsoleAction::None: break;
  }
  std::fprintf(stderr, "OMBRIX could not open its window: the window is not part of this build yet\n");
  return 1;
}
