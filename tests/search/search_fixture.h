#pragma once
// The five-capability pack of the search tests (three LQR capabilities, two Routh ones), and
// small packs made in code.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/pack.h"

namespace ob::search::testing {

inline const core::Pack& fixture_pack() {
  static const core::Pack pack = [] {
    std::ifstream file(std::filesystem::path(OB_SOURCE_DIR) / "tests/search/fixture_pack.json");
    std::ostringstream text;
    text << file.rdbuf();
    core::OrError<core::Pack> loaded = core::load_pack_from_text(text.str());
    if (!loaded.ok()) throw std::runtime_error(loaded.error().message);
    return std::move(loaded).value();
  }();
  return pack;
}

inline core::ProcedureSpec procedure(std::string key, std::string name) {
  core::ProcedureSpec spec;
  spec.key = std::move(key);
  spec.name = std::move(name);
  return spec;
}

}  // namespace ob::search::testing
