#pragma once
// Every capability key with its declared inputs and, once written, its body. The definition
// lists every topic's table of bodies, so it lives with them in procedures/.

#include <string_view>

#include "framework/declared_procedures.h"
#include "framework/procedure_body.h"

namespace ob::control {

struct ProcedureEntry {
  const DeclaredProcedure* declared;
  ProcedureBody body;  // null until the capability's topic file provides it
};

// The entry of a key, matched byte for byte; null for a key that names no capability.
const ProcedureEntry* find_procedure_entry(std::string_view key);

}  // namespace ob::control
