// ob-engine solve [--pack FILE] '<request JSON>'   prints the answer of one request
// ob-engine solve [--pack FILE] < requests         one request per line, one answer per line

#include <iostream>
#include <optional>
#include <string>

#include "core/solve_json.h"
#include "pack_option.h"
#include "subcommand.h"

namespace ob::tool {

int solve_command(Arguments args) {
  std::optional<core::Pack> loaded;
  const core::Pack* pack = take_pack_option(args, loaded);
  if (pack == nullptr) return 1;
  if (args.size() > 1) return kUsageStatus;
  if (args.size() == 1) {
    std::cout << core::engine_solve_json(*pack, args[0]) << '\n';
    return 0;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::cout << core::engine_solve_json(*pack, line) << '\n';
  }
  return 0;
}

}  // namespace ob::tool
