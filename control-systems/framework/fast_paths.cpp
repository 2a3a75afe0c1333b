/*
 * A per-thread switch that scoped guards turn off, then restore.
 */
#include "framework/fast_paths.h"

namespace ob::control {
namespace {

thread_local bool enabled = true;

}  // namespace

bool fast_paths_enabled() {
  return enabled;
}

ReferencePathOnly::ReferencePathOnly() : was_enabled_(enabled) {
  enabled = false;
}

ReferencePathOnly::~ReferencePathOnly() {
  // Not simply true: a nested guard must leave the outer one's false.
  enabled = was_enabled_;
}

}  // namespace ob::control
