#pragma once
// The dispatcher's table of declared inputs, written as C++ source: per capability, by key, its
// inputs in the order of its pack record and what an absent optional input becomes. CMake
// compiles it into the control library, so the table is the capability files' own.

#include <string>

#include "authored_model.h"

namespace ob::assemble {

// The source that defines `ob::control::declared_procedures()` (framework/declared_procedures.h).
std::string declared_procedures_source(const AuthoredModel& model);

}  // namespace ob::assemble
