#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic Optimal control.
std::span<const BodyEntry> optimal_control_bodies() {
  return {};
}

}  // namespace ob::control
