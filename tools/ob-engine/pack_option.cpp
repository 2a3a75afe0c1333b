#include "pack_option.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

#include "framework/model_record.h"

namespace ob::tool {
namespace {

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
  return std::move(pack).value();
}

}  // namespace

const core::Pack* take_pack_option(Arguments& args, std::optional<core::Pack>& loaded) {
  if (args.size() < 2 || std::string_view(args[0]) != "--pack") return &control::model();
  loaded = read_pack_file(args[1]);
  args = args.subspan(2);
  return loaded ? &*loaded : nullptr;
}

}  // namespace ob::tool
