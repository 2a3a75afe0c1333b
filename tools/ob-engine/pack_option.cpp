#include "pack_option.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

#include "framework/model_record.h"
#include "synthetic_pack.h"

namespace ob::tool {
namespace {

// A pack file has no code of its own: native procedures are answered by the synthetic pack's
// dispatcher, which declines every key it does not know.
void attach_native_procedures(core::Pack& pack) {
  const bool native = std::any_of(pack.procedures.begin(), pack.procedures.end(),
                                  [](const core::ProcedureSpec& p) { return p.native; });
  if (native) pack.dispatch = synthetic::synthetic_dispatch;
}

std::optional<core::Pack> read_pack_file(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "ob-engine: cannot read " << path << '\n';
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  core::OrError<core::Pack> pack = core::load_pack_from_text(text.str());
  if (!pack.ok()) {
    std::cerr << "ob-engine: " << path << ": " << pack.error().message << '\n';
    return std::nullopt;
  }
  core::Pack loaded = std::move(pack).value();
  attach_native_procedures(loaded);
  return loaded;
}

}  // namespace

const core::Pack* take_pack_option(Arguments& args, std::optional<core::Pack>& loaded) {
  if (args.size() < 2 || std::string_view(args[0]) != "--pack") return &control::model();
  loaded = read_pack_file(args[1]);
  args = args.subspan(2);
  return loaded ? &*loaded : nullptr;
}

}  // namespace ob::tool
