/*
 * Joins the declared procedures with the bodies supplied by each topic into one table, looked up
 * by key.
 */
#include "framework/body_registry.h"

#include <unordered_map>

#include "procedures/topic_bodies.h"

namespace ob::control {
namespace {

using Registry = std::unordered_map<std::string_view, ProcedureEntry>;

Registry build_registry() {
  Registry registry;
  // The map holds views of the keys and pointers to the declarations, so these must outlive it.
  for (const DeclaredProcedure& declared : declared_procedures())
    registry.emplace(declared.key, ProcedureEntry{&declared, nullptr});
  for (auto topic :
       {compensators_bodies, design_bodies, discretization_bodies, estimation_bodies,
        frequency_response_bodies, identification_bodies, modelling_bodies, optimal_control_bodies,
        pid_tuning_bodies, root_locus_bodies, stability_bodies, state_space_bodies, steady_state_error_bodies,
        time_delay_bodies, time_response_bodies, transfer_functions_bodies}) {
    for (const BodyEntry& entry : topic()) {
      auto found = registry.find(entry.key);
      // A body with an undeclared key is dropped, and a declaration without a body keeps a null
      // one, which callers can receive.
      if (found != registry.end()) found->second.body = entry.body;
    }
  }
  return registry;
}

}  // namespace

const ProcedureEntry* find_procedure_entry(std::string_view key) {
  // Built once, on the first lookup, and not changed afterwards, so returned pointers stay valid.
  static const Registry registry = build_registry();
  const auto found = registry.find(key);
  return found != registry.end() ? &found->second : nullptr;
}

}  // namespace ob::control
