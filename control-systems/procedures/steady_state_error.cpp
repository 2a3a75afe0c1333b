#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic Steady-state error.
std::span<const BodyEntry> steady_state_error_bodies() {
  return {};
}

}  // namespace ob::control
