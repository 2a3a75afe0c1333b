// The subcommands of the developer's command line, one file each.
#pragma once

#include <span>
#include <string_view>

namespace ob::tool {

using Arguments = std::span<char* const>;

// Exit status a subcommand returns when its arguments do not fit its usage line.
inline constexpr int kUsageStatus = 2;

struct Subcommand {
  std::string_view name;
  std::string_view usage;
  int (*run)(Arguments args);
};

int solve_command(Arguments args);
int search_command(Arguments args);
int figures_command(Arguments args);
int ask_command(Arguments args);
int formula_command(Arguments args);

}  // namespace ob::tool
