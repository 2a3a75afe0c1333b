// The `--pack FILE` option: a subcommand runs on the pack in FILE instead of the built-in one.
#pragma once

#include <optional>

#include "core/pack.h"
#include "subcommand.h"

namespace ob::tool {

// The pack the arguments choose. A leading `--pack FILE` is consumed from `args` and its pack
// loaded (kept in `loaded`); without it, the built-in pack. Nothing when the file cannot be
// read or loaded, after saying why on standard error. A loaded pack with native procedures gets
// the synthetic pack's dispatcher (the procedures of the test pack; other keys are declined).
const core::Pack* take_pack_option(Arguments& args, std::optional<core::Pack>& loaded);

}  // namespace ob::tool
