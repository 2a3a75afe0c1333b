// ob-engine: the developer's command line over the engine's JSON entry points.

#include <iostream>
#include <string_view>

#include "subcommand.h"

namespace {

using ob::tool::Subcommand;

// Both the dispatch in main and the usage text walk this table, so a new subcommand needs one row
// here; the rows' order is the order usage prints.
constexpr Subcommand kSubcommands[] = {
    {"solve", "solve [--pack FILE] ['<request JSON>']  (without a request: one request per line on stdin)",
     ob::tool::solve_command},
    {"search", "search [--pack FILE] '<query>' [LIMIT]  (LIMIT defaults to 60)", ob::tool::search_command},
    {"figures",
     "figures [--pack FILE] [--dark] [--png DIR] '<request JSON>'  (solves the request, prints its figures "
     "as "
     "JSON, with --png also writes them as DIR/<slug>.png, making DIR when missing; --dark draws them in "
     "the dark theme)",
     ob::tool::figures_command},
    {"ask", "ask [--pack FILE] '<question>'", ob::tool::ask_command},
    {"formula", "formula [--diff X | --expand | --integrate X | --subs X=VALUE]... '<text>'",
     ob::tool::formula_command},
};

int usage() {
  std::cerr << "usage:\n";
  for (const Subcommand& command : kSubcommands) std::cerr << "  ob-engine " << command.usage << '\n';
  return ob::tool::kUsageStatus;
}

}  // namespace

// Runs the row whose name equals the first argument exactly; a missing or unknown name prints the
// usage and exits with kUsageStatus.
int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string_view name = argv[1];
  for (const Subcommand& command : kSubcommands) {
    if (command.name != name) continue;
    // Skips the program and subcommand names; argc is at least 2 here, so the count cannot wrap,
    // and "ob-engine solve" passes an empty span.
    const int status = command.run(ob::tool::Arguments(argv + 2, static_cast<std::size_t>(argc - 2)));
    return status == ob::tool::kUsageStatus ? usage() : status;
  }
  return usage();
}
