// ob-engine solve '<request JSON>'   prints the answer of one request
// ob-engine solve < requests         one request per line, one answer per line

#include <iostream>
#include <string>

#include "core/solve_json.h"
#include "framework/model_record.h"
#include "subcommand.h"

namespace ob::tool {

int solve_command(Arguments args) {
  if (args.size() > 1) return kUsageStatus;
  const core::Pack& pack = control::model();
  if (args.size() == 1) {
    std::cout << core::engine_solve_json(pack, args[0]) << '\n';
    return 0;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::cout << core::engine_solve_json(pack, line) << '\n';
  }
  return 0;
}

}  // namespace ob::tool
