// ob-engine search [--pack FILE] '<query>' [LIMIT]
// prints the ranked capabilities of the built-in pack (or of the pack in FILE) as the search's JSON

#include <charconv>
#include <iostream>
#include <optional>
#include <string_view>

#include "pack_option.h"
#include "search/search_entry.h"
#include "subcommand.h"

namespace ob::tool {
namespace {

constexpr std::size_t kDefaultSearchLimit = 60;

std::optional<std::size_t> read_limit(std::string_view text) {
  std::size_t limit = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), limit);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return limit;
}

}  // namespace

int search_command(Arguments args) {
  std::optional<core::Pack> loaded;
  const core::Pack* pack = take_pack_option(args, loaded);
  if (pack == nullptr) return 1;
  if (args.empty() || args.size() > 2) return kUsageStatus;
  std::size_t limit = kDefaultSearchLimit;
  if (args.size() == 2) {
    const std::optional<std::size_t> given = read_limit(args[1]);
    if (!given) return kUsageStatus;
    limit = *given;
  }
  std::cout << search::search_capabilities(*pack, args[0], limit) << '\n';
  return 0;
}

}  // namespace ob::tool
