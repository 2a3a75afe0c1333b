// ob-engine ask [--pack FILE] '<question>'
// prints the question reader's result for the built-in pack (or the pack in FILE) as JSON

#include <iostream>

#include "ask/ask_entry.h"
#include "pack_option.h"
#include "subcommand.h"

namespace ob::tool {

int ask_command(Arguments args) {
  std::optional<core::Pack> loaded;
  const core::Pack* pack = take_pack_option(args, loaded);
  if (pack == nullptr) return 1;
  if (args.size() != 1) return kUsageStatus;
  std::cout << ask::engine_ask_json(*pack, args[0]) << '\n';
  return 0;
}

}  // namespace ob::tool
