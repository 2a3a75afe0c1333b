#pragma once
// The procedure bodies of each topic of the control model, one table per topic file. A key
// whose body is not in any table yet is declined by the dispatcher.

#include <span>

#include "framework/procedure_body.h"

namespace ob::control {

std::span<const BodyEntry> compensators_bodies();
std::span<const BodyEntry> design_bodies();
std::span<const BodyEntry> discretization_bodies();
std::span<const BodyEntry> estimation_bodies();
std::span<const BodyEntry> frequency_response_bodies();
std::span<const BodyEntry> identification_bodies();
std::span<const BodyEntry> modelling_bodies();
std::span<const BodyEntry> optimal_control_bodies();
std::span<const BodyEntry> pid_tuning_bodies();
std::span<const BodyEntry> root_locus_bodies();
std::span<const BodyEntry> stability_bodies();
std::span<const BodyEntry> state_space_bodies();
std::span<const BodyEntry> steady_state_error_bodies();
std::span<const BodyEntry> time_delay_bodies();
std::span<const BodyEntry> time_response_bodies();
std::span<const BodyEntry> transfer_functions_bodies();

}  // namespace ob::control
