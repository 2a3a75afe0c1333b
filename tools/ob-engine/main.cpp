// ob-engine: the developer's command line over the engine's JSON entry points.
//   ob-engine solve '<request JSON>'   prints the answer of one request
//   ob-engine solve < requests         one request per line, one answer per line

#include <cstdio>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

#include "core/solve_json.h"
#include "framework/model_record.h"

namespace {

using Arguments = std::span<char* const>;

// Runs `answer` on the one argument, or on every non-blank line of the standard input.
int answer_each_request(Arguments args, std::string (*answer)(std::string_view request)) {
  if (args.size() > 1) return 2;
  if (args.size() == 1) {
    std::cout << answer(args[0]) << '\n';
    return 0;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::cout << answer(line) << '\n';
  }
  return 0;
}

std::string solve_request(std::string_view request) {
  return ob::core::engine_solve_json(ob::control::model(), request);
}

int solve_command(Arguments args) {
  return answer_each_request(args, solve_request);
}

struct Subcommand {
  std::string_view name;
  std::string_view usage;
  int (*run)(Arguments args);
};

constexpr Subcommand kSubcommands[] = {
    {"solve", "solve ['<request JSON>']  (without an argument: one request per line on stdin)",
     solve_command},
};

int usage() {
  std::cerr << "usage:\n";
  for (const Subcommand& command : kSubcommands) std::cerr << "  ob-engine " << command.usage << '\n';
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string_view name = argv[1];
  for (const Subcommand& command : kSubcommands) {
    if (command.name != name) continue;
    const int status = command.run(Arguments(argv + 2, static_cast<std::size_t>(argc - 2)));
    return status == 2 ? usage() : status;
  }
  return usage();
}
