#pragma once
// The control model's process-wide record: the engine pack with this library's dispatcher in
// its dispatch slot. Built once, on first use, by whichever thread needs it first; read-only
// afterwards and never freed, since detached workers may read it until the process ends.

#include "core/pack.h"

namespace ob::control {

const core::Pack& model();
// Completes the one-time build (the desktop's warm-up calls it before the user types).
void model_force();

}  // namespace ob::control
