// ob-engine: the developer's command line over the engine's JSON entry points.
//   ob-engine solve '<request JSON>'   prints the answer of one request
//   ob-engine solve < requests         one request per line, one answer per line
//   ob-engine search [--pack FILE] '<query>' [LIMIT]
//                                      prints the ranked capabilities of the built-in pack (or
//                                      of the pack in FILE) as the search's JSON

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <span>
#include <string>
#include <string_view>

#include "core/solve_json.h"
#include "framework/model_record.h"
#include "search/search_entry.h"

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

constexpr std::size_t kDefaultSearchLimit = 60;

std::optional<std::size_t> read_limit(std::string_view text) {
  std::size_t limit = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), limit);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return limit;
}

// The pack in a file, or nothing after saying why on standard error.
std::optional<ob::core::Pack> read_pack_file(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "ob-engine: cannot read " << path << '\n';
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  ob::core::OrError<ob::core::Pack> pack = ob::core::load_pack_from_text(text.str());
  if (!pack.ok()) {
    std::cerr << "ob-engine: " << path << ": " << pack.failure().message << '\n';
    return std::nullopt;
  }
  return std::move(pack).value();
}

int search_command(Arguments args) {
  std::optional<ob::core::Pack> pack_file;
  if (args.size() >= 2 && std::string_view(args[0]) == "--pack") {
    pack_file = read_pack_file(args[1]);
    if (!pack_file) return 1;
    args = args.subspan(2);
  }
  if (args.empty() || args.size() > 2) return 2;
  std::size_t limit = kDefaultSearchLimit;
  if (args.size() == 2) {
    const std::optional<std::size_t> given = read_limit(args[1]);
    if (!given) return 2;
    limit = *given;
  }
  const ob::core::Pack& pack = pack_file ? *pack_file : ob::control::model();
  std::cout << ob::search::search_capabilities(pack, args[0], limit) << '\n';
  return 0;
}

struct Subcommand {
  std::string_view name;
  std::string_view usage;
  int (*run)(Arguments args);
};

constexpr Subcommand kSubcommands[] = {
    {"solve", "solve ['<request JSON>']  (without an argument: one request per line on stdin)",
     solve_command},
    {"search", "search [--pack FILE] '<query>' [LIMIT]  (LIMIT defaults to 60)", search_command},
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
