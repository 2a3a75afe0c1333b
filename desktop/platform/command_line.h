#pragma once
// The program's command line: which console face it shows, and the window's start-up values.

#include <optional>
#include <string>
#include <vector>

namespace ob::desktop {

enum class ConsoleAction { None, Version, Help, SelfTest };

struct CommandLine {
  ConsoleAction action = ConsoleAction::None;  // None: the window opens
  std::optional<std::string> open;             // --open <model>/<capability>
  std::optional<std::string> theme;            // --theme dark|light
  std::optional<std::string> ask;              // --ask "question"
};

// The arguments after the program's path. Version wins over help, help over the self-test,
// each recognised anywhere by exact equality; each window option takes the argument after its
// first occurrence, whatever it is, and none when it is the last argument.
CommandLine read_command_line(const std::vector<std::string>& args);

}  // namespace ob::desktop
