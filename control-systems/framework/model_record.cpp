/*
 * Builds the shared model record on first use by loading the pack and filling its dispatch slot. A
 * failed load ends the process, so callers of model() have no error to handle.
 */
#include "framework/model_record.h"

#include <cstdio>
#include <cstdlib>

#include "framework/dispatcher.h"
#include "json/writer.h"

namespace ob::control {
namespace {

const core::Pack* build_model_record() {
  core::OrError<core::Pack> loaded = core::load_pack();
  if (!loaded.ok()) {
    std::fprintf(stderr, "the bundled model data is valid: %s\n",
                 json::write_string_literal(loaded.error().message).c_str());
    std::abort();
  }
  auto* record = new core::Pack(std::move(loaded).value());  // deliberately never freed
  record->dispatch = dispatch_procedure;
  return record;
}

}  // namespace

const core::Pack& model() {
  // Initialisation of a function's static runs once; other threads arriving meanwhile wait for it.
  static const core::Pack* const record = build_model_record();
  return *record;
}

void model_force() {
  model();
}

}  // namespace ob::control
