#pragma once
// The way a pole is mapped, written between the planes' letters: "s to z", "s→z", "z->s", "from s
// to z", "s-to-z", "z-plane to s-plane". The letters name the planes, not a value or a symbol asked.

#include <optional>
#include <span>
#include <string>

#include "ask/binding_state.h"

namespace ob::ask {

// The letter of the plane the question maps into ("z" of "s to z"); nothing when it writes no
// mapping between the two planes.
std::optional<std::string> plane_mapped_into(std::span<const words::Token> tokens);

// The capability maps out of the plane: it takes that plane's point ("s_re") and gives none.
bool maps_out_of_plane(const core::ProcedureSpec& procedure, const std::string& letter);

// The capability maps the way the question writes: out of the plane it maps from.
bool maps_as_written(const core::ProcedureSpec& procedure, std::span<const words::Token> tokens);

// Takes the tokens of every mapping written.
void take_written_plane_mappings(Binding& b);

}  // namespace ob::ask
