/*
 * Reads the pack document whole, parses it and attaches synthetic_dispatch, all on the first call;
 * later calls return the same object. A document that does not load ends the process.
 */
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "synthetic_pack.h"

namespace ob::synthetic {

const core::Pack& synthetic_pack() {
  static const core::Pack pack = [] {
    std::ifstream file(OB_SYNTHETIC_PACK_FILE, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    core::OrError<core::Pack> loaded = core::load_pack_from_text(text.str());
    if (!loaded.ok()) {
      std::cerr << "the synthetic pack does not load: " << loaded.error().message << '\n';
      std::abort();
    }
    core::Pack built = std::move(loaded).value();
    built.dispatch = synthetic_dispatch;
    return built;
  }();
  return pack;
}

}  // namespace ob::synthetic
