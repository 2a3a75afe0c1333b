/*
 * Finds a pack or procedure entry by exact key and returns a pointer into the searched container,
 * or null when nothing matches, so the result is usable only while that container lives and keeps
 * the entry in place.
 */
#include "core/pack.h"

namespace ob::core {

const ProcedureSpec* find_procedure(std::span<const ProcedureSpec> procedures, std::string_view key) {
  // When keys repeat, the earliest entry wins.
  for (const ProcedureSpec& procedure : procedures)
    if (procedure.key == key) return &procedure;
  return nullptr;
}

const KindSpec* find_kind(const Pack& pack, std::string_view name) {
  const auto found = pack.kinds.find(std::string(name));
  return found != pack.kinds.end() ? &found->second : nullptr;
}

const InputSpec* find_input(const ProcedureSpec& procedure, std::string_view symbol) {
  for (const InputSpec& input : procedure.inputs)
    if (input.symbol == symbol) return &input;
  return nullptr;
}

const OutputSpec* find_output(const ProcedureSpec& procedure, std::string_view symbol) {
  for (const OutputSpec& output : procedure.outputs)
    if (output.symbol == symbol) return &output;
  return nullptr;
}

}  // namespace ob::core
