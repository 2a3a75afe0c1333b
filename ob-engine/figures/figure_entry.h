#pragma once
// The engine's one entry into the figure code: the request text of a solved computation in, a
// compact JSON array of figure objects {"slug", "title", "svg", "caption"} out. It reuses the
// answer that the JSON solve entry left in this thread's answer cache for the same request.

#include <string>
#include <string_view>

#include "core/pack.h"

namespace ob::figures {

// The accessor of the process-wide model record; called once per request.
using ModelAccessor = const core::Pack& (*)();

// Never fails: a request that is not JSON, an answer that is not solved or nothing to draw
// gives "[]". Runs on the calling thread and takes no lock.
std::string figure_entry(ModelAccessor model, std::string_view request);

}  // namespace ob::figures
