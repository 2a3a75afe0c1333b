#include "platform/command_line.h"

#include <algorithm>

#include "text/utf8.h"

namespace ob::desktop {

namespace {

bool has_argument(const std::vector<std::string>& args, const char* a, const char* b = nullptr) {
  return std::any_of(args.begin(), args.end(),
                     [&](const std::string& arg) { return arg == a || (b && arg == b); });
}

std::optional<std::string> value_after_first(const std::vector<std::string>& args, const char* option) {
  auto it = std::find(args.begin(), args.end(), option);
  if (it == args.end() || it + 1 == args.end()) return std::nullopt;
  return *(it + 1);
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args) {
  CommandLine line;
  if (has_argument(args, "--version", "-V")) {
    line.action = ConsoleAction::Version;
  } else if (has_argument(args, "--help", "-h")) {
    line.action = ConsoleAction::Help;
  } else if (has_argument(args, "--selftest")) {
    line.action = ConsoleAction::SelfTest;
  }
  line.open = value_after_first(args, "--open");
  line.theme = value_after_first(args, "--theme");
  // The question is shown as given: a byte that is not UTF-8 shows as U+FFFD, not as part of the
  // character after it.
  line.ask = value_after_first(args, "--ask");
  if (line.ask) line.ask = text::valid_utf8(*line.ask);
  return line;
}

}  // namespace ob::desktop
