// ob-engine figures '<solve request>'   solves the request, then prints the figure entry's JSON

#include <iostream>
#include <string>

#include "core/solve_json.h"
#include "figures/figure_entry.h"
#include "framework/model_record.h"
#include "subcommand.h"

namespace ob::tool {

int figures_command(Arguments args) {
  if (args.size() != 1) return kUsageStatus;
  const std::string request = args[0];
  // The solve leaves the answer in this thread's cache, as the desktop's compute step does.
  core::engine_solve_json(control::model(), request);
  std::cout << figures::figure_entry(control::model, request) << '\n';
  return 0;
}

}  // namespace ob::tool
