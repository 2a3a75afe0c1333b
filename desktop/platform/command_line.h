#pragma once
// The program's command line: the console options and the window's start-up values.

#include <optional>
#include <string>
#include <vector>

namespace ob::desktop {

enum class ConsoleAction { None, Version, Help, SelfTest };

struct CommandLine {
  ConsoleAction action = ConsoleAction::None;
  std::optional<std::string> open;   // --open <model>/<capability>
  std::optional<std::string> theme;  // --theme dark|light
  std::optional<std::string> ask;    // --ask "question"
};

// Version wins over help, help over the self-test; each window option takes the
// argument after its first occurrence, whatever it is.
CommandLine read_command_line(const std::vector<std::string>& args);

}  // namespace ob::desktop
